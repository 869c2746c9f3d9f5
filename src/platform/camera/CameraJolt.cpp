/*
 * Turns the distance to the main camera into a one-off shake: awake fetches the camera system, and
 * start hands it a jolt scaled by nearness.
 */
#include "platform/camera/CameraJolt.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void CameraJolt::awake() { cameras_ = engine().system<CameraSystem>(); }

void CameraJolt::start() {
    const Camera* camera = Camera::main(engine());
    if (!cameras_ || !camera || radius <= 0) return;
    const float distance = glm::distance(camera->transform().position(), transform().position());
    // Linear falloff: amplitude 1 and radius 40 at 10 metres give 0.75.
    if (distance < radius) cameras_->shake(amplitude * (1 - distance / radius));
}

void CameraJolt::describe(TypeBuilder<CameraJolt>& t) {
    t.field("amplitude", &CameraJolt::amplitude).field("radius", &CameraJolt::radius);
}

}  // namespace engine
