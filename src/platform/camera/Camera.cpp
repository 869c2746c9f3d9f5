/*
 * Converts between viewport points and world space, and enters the camera in the camera system's
 * list while it is enabled. Both conversions use the same scale, the tangent of half the vertical
 * field of view, with aspect widening x. awake has to fetch the system before onEnable runs, or
 * the camera is not listed.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

Camera* Camera::main(Engine& engine) {
    if (const CameraSystem* system = engine.system<CameraSystem>()) return system->mainCamera();
    // Without the camera system (a bare engine) no camera is listed: look through the scenes.
    SceneObject* o = engine.findWithTag("MainCamera");
    Camera* camera = o ? o->getComponent<Camera>() : nullptr;
    return camera && camera->enabled() ? camera : nullptr;
}

void Camera::awake() { system_ = engine().system<CameraSystem>(); }

void Camera::onEnable() {
    if (system_) system_->addCamera(*this);
}

void Camera::onDisable() {
    if (system_) system_->removeCamera(*this);
}

// The centre (0.5, 0.5) gives (0, 0, 1); at 60 degrees the top edge gives y = tan 30° = 0.577.
Vec3 Camera::viewDirection(Vec2 viewport) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec2 ndc = viewport * 2.0f - 1.0f;
    return {ndc.x * tanHalf * aspect, ndc.y * tanHalf, 1.0f};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    const Transform& t = transform();
    const Vec3 view = viewDirection(viewport);
    const Quat rotation = t.rotation();
    // The view vector has depth 1, so scaling it by nearClipPlane lands on the near plane;
    // normalizing it first would fall short off-centre.
    return {t.position() + rotation * (view * nearClipPlane), glm::normalize(rotation * view)};
}

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // A point on the camera plane projects to infinity; keep the result finite.
    const float depth = std::abs(local.z) < math::epsilon ? std::copysign(math::epsilon, local.z) : local.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float x = local.x / (depth * tanHalf * aspect);
    const float y = local.y / (depth * tanHalf);
    // z is the unadjusted depth, so its sign still tells front from back; behind the camera x and
    // y come out mirrored.
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z};
}

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView).field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane).field("aspect", &Camera::aspect);
}

}  // namespace engine
