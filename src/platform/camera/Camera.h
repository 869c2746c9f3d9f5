#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace engine {

class CameraSystem;
class Engine;
template <class T>
class TypeBuilder;

// A perspective view from its object's pose: looks along the object's +Z with +Y up.
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float aspect = 16.0f / 9.0f;  // width / height

    // The enabled Camera on an active object tagged "MainCamera", the first one enabled if there are several;
    // null when there is none.
    static Camera* main(Engine& engine);

    // The ray from the near plane through a viewport point, of unit direction.
    Ray viewportPointToRay(Vec2 viewport) const;
    // x, y: the viewport point of a world position; z: its depth in metres in front of the camera
    // (negative behind it).
    Vec3 worldToViewportPoint(Vec3 world) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Camera>& t);

private:
    CameraSystem* system_ = nullptr;

    // The view-space direction through a viewport point, at depth 1.
    Vec3 viewDirection(Vec2 viewport) const;
};

}  // namespace engine
