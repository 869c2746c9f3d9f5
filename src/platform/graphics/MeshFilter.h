#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/data/Assets.h"
#include "platform/graphics/Mesh.h"

namespace engine {

template <class T>
class TypeBuilder;

// The mesh of its object: a primitive by name and dimensions, a mesh asset, or a mesh set at run time
// (in that order of precedence: set, asset, primitive).
class MeshFilter : public Component {
public:
    ~MeshFilter() override { ++meshChanges_; }

    PrimitiveType primitive = PrimitiveType::None;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    AssetRef<Mesh> asset;

    // Null when the filter has no mesh. Worked out from the fields on first use; primitives of equal
    // dimensions share one mesh.
    const std::shared_ptr<const Mesh>& mesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh);
    // Grows whenever any filter's mesh is set at run time or a filter goes, so a renderer that batched meshes
    // by their filters can tell that every batched mesh is still the one it saw without reading the filters.
    static std::uint64_t meshChanges() { return meshChanges_; }

    static void describe(TypeBuilder<MeshFilter>& t);

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable bool resolved_ = false;
    // Engines run on one thread.
    inline static std::uint64_t meshChanges_ = 0;
};

}  // namespace engine
