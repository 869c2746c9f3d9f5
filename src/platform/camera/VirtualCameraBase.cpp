/*
 * Supplies what virtual cameras share: finding the camera and physics systems, joining and leaving
 * the camera system, and pulling a computed pose in front of obstacles. awake caches the systems
 * before onEnable registers the camera. updatePose then takes the subclass's pose and corrects it,
 * carrying allowedDistance_ from frame to frame.
 */
#include "platform/camera/VirtualCameraBase.h"

#include <algorithm>

#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void Lens::describe(TypeBuilder<Lens>& t) { t.field("fieldOfView", &Lens::fieldOfView); }

void CameraObstacles::describe(TypeBuilder<CameraObstacles>& t) {
    t.field("avoid", &CameraObstacles::avoid).field("layers", &CameraObstacles::layers)
        .field("clearance", &CameraObstacles::clearance).field("recoverySpeed", &CameraObstacles::recoverySpeed);
}

void VirtualCameraBase::awake() {
    system_ = engine().system<CameraSystem>();
    physics_ = engine().system<PhysicsWorld>();
}

void VirtualCameraBase::updatePose(float deltaTime) {
    pose_ = computePose(deltaTime);
    if (obstacles.avoid) avoidObstacles(pose_, deltaTime);
}

void VirtualCameraBase::avoidObstacles(CameraPose& pose, float deltaTime) {
    const Transform* target = lookAt.get() ? lookAt.get() : follow.get();
    if (!physics_ || !target) return;
    const Vec3 from = target->position();
    const Vec3 line = pose.position - from;
    const float wanted = glm::length(line);
    // With almost no distance there is no direction to divide out; the negated test also returns
    // when the length is NaN.
    if (!(wanted > 1e-4f)) return;
    const Vec3 direction = line / wanted;
    // The ray runs past the camera by the clearance: with wanted 5 and clearance 0.3, a hit at 5.2
    // still pulls the camera in to 4.9.
    const auto hit = physics_->raycast(from, direction, wanted + obstacles.clearance,
                                       obstacles.layers.value & PhysicsWorld::defaultQueryLayers, TriggerInteraction::Ignore);
    const float clear = hit ? std::max(0.0f, hit->distance - obstacles.clearance) : wanted;
    // A nearer limit applies at once, a farther one is approached: from 2.7 at 4 per second, a 0.1
    // s frame allows 3.1.
    if (allowedDistance_ < 0 || clear < allowedDistance_)
        allowedDistance_ = clear;
    else
        allowedDistance_ = std::min(clear, allowedDistance_ + obstacles.recoverySpeed * deltaTime);
    if (allowedDistance_ < wanted) pose.position = from + direction * allowedDistance_;
}

void VirtualCameraBase::onEnable() {
    resetState();
    // Below zero makes the first pose take its full clear distance instead of easing out from an
    // old one.
    allowedDistance_ = -1;
    if (system_) system_->addCamera(*this);
}

void VirtualCameraBase::onDisable() {
    if (system_) system_->removeCamera(*this);
}

void VirtualCameraBase::describe(TypeBuilder<VirtualCameraBase>& t) {
    t.field("priority", &VirtualCameraBase::priority).field("follow", &VirtualCameraBase::follow)
        .field("lookAt", &VirtualCameraBase::lookAt).field("lens", &VirtualCameraBase::lens)
        .field("obstacles", &VirtualCameraBase::obstacles);
}

}  // namespace engine
