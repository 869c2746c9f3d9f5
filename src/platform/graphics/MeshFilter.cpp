/*
 * Resolves a filter's mesh on the first call and caches the answer; a mesh set at run time
 * replaces whatever was cached.
 */
#include "platform/graphics/MeshFilter.h"

#include "platform/data/TypeRegistry.h"

namespace engine {

const std::shared_ptr<const Mesh>& MeshFilter::mesh() const {
    if (!resolved_) {
        // Set even when no mesh is found, so edits to the fields after the first call change
        // nothing.
        resolved_ = true;
        if (asset)  // the deleter holds the asset reference, so the pointer shares the asset's lifetime
            mesh_ = std::shared_ptr<const Mesh>(asset.get(), [keep = asset](const Mesh*) {});
        else if (primitive != PrimitiveType::None)
            mesh_ = sharedPrimitive({primitive, size, radius, height});
    }
    return mesh_;
}

void MeshFilter::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Keeps mesh() from going back to the fields, even when the mesh set is null.
    resolved_ = true;
    ++meshChanges_;
}

void MeshFilter::describe(TypeBuilder<MeshFilter>& t) {
    t.field("primitive", &MeshFilter::primitive).field("size", &MeshFilter::size).field("radius", &MeshFilter::radius)
        .field("height", &MeshFilter::height).field("mesh", &MeshFilter::asset);
}

}  // namespace engine
