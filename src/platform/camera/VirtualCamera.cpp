/*
 * Computes the pose of a camera that trails its target. computePose finds the wanted position,
 * eases position_ towards it when damping is set, and turns the camera from where it now stands,
 * so it keeps its aim while lagging. After resetState the next pose jumps straight to the target.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/data/TypeRegistry.h"

namespace engine {

CameraPose VirtualCamera::computePose(float deltaTime) {
    const Vec3 target = targetPosition();
    if (damping > 0 && hasPosition_)
        position_ = glm::mix(position_, target, 1.0f - std::exp(-deltaTime / damping));
    else
        position_ = target;
    hasPosition_ = true;
    return {position_, targetRotation(position_), lens.fieldOfView};
}

Vec3 VirtualCamera::targetPosition() const {
    const Transform* f = follow.get();
    if (!f) return transform().position();
    if (bindingMode == BindingMode::WorldSpace) return f->position() + followOffset;
    return f->position() + f->rotation() * followOffset;
}

Quat VirtualCamera::targetRotation(const Vec3& position) const {
    if (const Transform* l = lookAt.get()) return math::lookRotation(l->position() - position);
    if (const Transform* f = follow.get()) return f->rotation();
    return transform().rotation();
}

void VirtualCamera::describe(TypeBuilder<VirtualCamera>& t) {
    t.base<VirtualCameraBase>().field("bindingMode", &VirtualCamera::bindingMode)
        .field("followOffset", &VirtualCamera::followOffset).field("damping", &VirtualCamera::damping);
}

}  // namespace engine
