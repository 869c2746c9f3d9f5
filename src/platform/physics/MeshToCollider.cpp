// The graphics side of the mesh-to-collider helper; MeshColliderFromMesh.cpp is the physics side.
#include "platform/physics/MeshToCollider.h"

#include "platform/core/SceneObject.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/MeshFilter.h"

namespace engine {

// Positions are copied in their old order, so the copied indices still name the same corners. The
// result shares nothing with the mesh and does not follow later edits to it.
std::shared_ptr<const TriangleMesh> triangleMeshOf(const Mesh& mesh) {
    auto out = std::make_shared<TriangleMesh>();
    out->vertices.reserve(mesh.vertices.size());
    for (const Vertex& v : mesh.vertices) out->vertices.push_back(v.position);
    out->indices = mesh.indices;
    return out;
}

std::shared_ptr<const TriangleMesh> drawnTriangles(const SceneObject& object) {
    const MeshFilter* filter = object.getComponent<MeshFilter>();
    // The index test comes last because it needs both a filter and a mesh to look into.
    if (!filter || !filter->mesh() || filter->mesh()->indices.empty()) return nullptr;
    return triangleMeshOf(*filter->mesh());
}

}  // namespace engine
