#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"

namespace engine {

class GraphicsWorld;
class PhysicsWorld;
template <class T>
class TypeBuilder;

// How the renderer draws ground shadows: the casters' shapes flattened along the sun with a small contact blob
// (High), round blobs only (Low), or none (Off).
enum class ShadowQuality { Off, Low, High };

// The shadow a character or vehicle throws on the ground under it. Each frame it finds the ground straight
// below its object (a ray through the physics world against `groundLayers`); the renderer then flattens the
// object's meshes onto that ground along the sun's light and, at lower quality, draws a soft round blob of
// `radius` metres instead. The shadow fades as the object rises and is gone `maxHeight` metres up. While no
// renderer draws ground shadows (headless, or shadows off) the ground is not looked for and there is no shadow.
class GroundShadow : public Component {
public:
    float radius = 0.5f;
    float strength = 0.55f;
    float maxHeight = 12;
    LayerMask groundLayers{~0u};

    // Where the ground below was found at the last frame, and how dark the shadow is there (0 = none).
    bool hasGround() const { return opacity_ > 0; }
    Vec3 groundPoint() const { return groundPoint_; }
    Vec3 groundNormal() const { return groundNormal_; }
    float opacity() const { return opacity_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    static void describe(TypeBuilder<GroundShadow>& t);

private:
    GraphicsWorld* world_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Vec3 groundPoint_{0, 0, 0};
    Vec3 groundNormal_{0, 1, 0};
    float opacity_ = 0;
};

}  // namespace engine
