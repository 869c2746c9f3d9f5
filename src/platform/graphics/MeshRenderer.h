#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Material.h"

namespace engine {

class GraphicsWorld;
class MeshFilter;
template <class T>
class TypeBuilder;

// Draws the mesh of the MeshFilter on its object with its material, opaque (the colour's alpha is not used).
// Casts no shadows.
class MeshRenderer : public Component {
public:
    Material material;

    // The MeshFilter on the same object, or null.
    MeshFilter* filter();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<MeshRenderer>& t);

private:
    GraphicsWorld* world_ = nullptr;
    Ref<MeshFilter> filter_;
};

}  // namespace engine
