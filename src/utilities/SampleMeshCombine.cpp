/*
 * start() copies each mesh found under the object, bakes its colour into the vertices, records its
 * placement relative to this object and passes them all to combineMeshes(). Without a MeshFilter
 * of its own it logs a warning and changes nothing.
 */
#include "utilities/SampleMeshCombine.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"

namespace game {

using namespace engine;

namespace {

// Works on a copy, so the source mesh keeps its colours; a red of 0.5 under a tint of 0.5 becomes
// 0.25.
Mesh tinted(const Mesh& mesh, const Color& tint) {
    Mesh out = mesh;
    for (Vertex& v : out.vertices) v.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    return out;
}

}  // namespace

void SampleMeshCombine::start() {
    MeshFilter* own = getComponent<MeshFilter>();
    if (!own) {
        engine().log().warning(object().path() + ": SampleMeshCombine needs a MeshFilter on its object");
        return;
    }
    std::vector<MeshFilter*> filters;
    object().getComponentsInChildren<MeshFilter>(filters);
    // Parts are placed relative to this object, whose own transform then places the whole.
    const Mat4 intoThis = transform().worldToLocalMatrix();
    std::vector<Mesh> meshes;
    std::vector<Mat4> placements;
    meshes.reserve(filters.size());
    for (MeshFilter* filter : filters) {
        // A filter without a mesh adds nothing, and its object stays active.
        if (!filter->mesh()) continue;
        const MeshRenderer* renderer = filter->getComponent<MeshRenderer>();
        meshes.push_back(tinted(*filter->mesh(), renderer ? renderer->material.color : Color{}));
        placements.push_back(intoThis * filter->transform().localToWorldMatrix());
        filter->object().setActive(false);
    }
    std::vector<MeshPart> parts;
    // Pointers into `meshes` are taken only after it has stopped growing, since growth could move
    // the elements.
    for (std::size_t i = 0; i < meshes.size(); ++i) parts.push_back({&meshes[i], placements[i]});
    own->setMesh(std::make_shared<const Mesh>(combineMeshes(parts)));
    if (MeshRenderer* renderer = getComponent<MeshRenderer>()) renderer->material.color = Color{};
    // The loop switched this object off as well if its own filter had a mesh.
    object().setActive(true);
}

}  // namespace game
