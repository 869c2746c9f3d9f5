#pragma once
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
    PrimitiveType primitive = PrimitiveType::None;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    AssetRef<Mesh> asset;

    // Null when the filter has no mesh. Worked out from the fields on first use; primitives of equal
    // dimensions share one mesh.
    const std::shared_ptr<const Mesh>& mesh() const;
    void setMesh(std::shared_ptr<const Mesh> mesh);

    static void describe(TypeBuilder<MeshFilter>& t);

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable bool resolved_ = false;
};

}  // namespace engine
