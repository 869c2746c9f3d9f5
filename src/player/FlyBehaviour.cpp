#include "player/FlyBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/BasicBehaviour.h"
#include "ui/UIManager.h"

namespace game {

using engine::Vec3;

namespace {
constexpr engine::KeyCode flyKey = engine::KeyCode::F;
constexpr float accelerationScale = 100;
constexpr float turnFraction = 0.05f;
constexpr float movingDeflection = 0.2f;
constexpr int upright = 1;  // capsule along Y
constexpr float floorReach = 0.05f;  // metres below the feet at which a surface counts as under them
}  // namespace

void FlyBehaviour::awake() {
    GenericBehaviour::awake();
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
}

void FlyBehaviour::start() {
    animator_fly = engine::Animator::stringToHash("Fly");
    capsuleCollider = getComponent<engine::CapsuleCollider>();
    if (behaviour) behaviour->SubscribeBehaviour(this);
    blurr = vol ? vol->findMotionBlur() : nullptr;
}

void FlyBehaviour::update() {
    if (!behaviour) return;
    if (input_ && input_->getKeyDown(flyKey) && !behaviour->IsOverriding() &&
        !behaviour->GetTempLockStatus(behaviour->GetDefaultBehaviour()))
        toggle();
    // A take-off the manager refused (another behaviour holds the current place) ends here.
    fly = fly && behaviour->IsCurrentBehaviour(behaviourCode);
    if (engine::Animator* animator = behaviour->GetAnimator()) animator->setBool(animator_fly, fly);
    climb_ = input_ ? input_->getAxis(engine::Axis::Climb) : 0.0f;
}

void FlyBehaviour::toggle() {
    switchedOn_ = !switchedOn_;
    fly = switchedOn_;
    // A jump in progress must not keep the walking behaviour locked.
    behaviour->UnlockTempBehaviour(behaviour->GetDefaultBehaviour());
    if (engine::Rigidbody* body = behaviour->GetRigidBody()) {
        body->setUseGravity(!fly);
        // The thrust is a steady acceleration; in the air the drag alone sets the cruising speed, and on the
        // ground a drag that high would stall every jump.
        if (fly) groundDrag_ = body->drag();
        body->setDrag(fly ? airDrag : groundDrag_);
    }
    if (fly) {
        behaviour->RegisterBehaviour(behaviourCode);
        if (engine::FreeLookCamera* camera = freeLook()) groundFieldOfView_ = camera->lens.fieldOfView;
        setFreeLookFieldOfView(flyingFOV);
    } else {
        standCapsule(upright);
        setFreeLookFieldOfView(groundFieldOfView_);
        if (c) c->setLocalEulerAngles({0, 0, 0});
        behaviour->UnregisterBehaviour(behaviourCode);
        if (speedLines) speedLines->setActive(false);
        setBlur(0);
    }
    GameManager* hub = GameManager::instance.get();
    if (UIManager* hud = hub ? hub->uIManager.get() : nullptr) hud->EnableFlyMode(fly);
}

void FlyBehaviour::LocalFixedUpdate() {
    const engine::Vec2 axis = behaviour->GetAxis();
    Fly(axis.x, axis.y);
}

void FlyBehaviour::Fly(float horizontal, float vertical) {
    // The climb and descend keys push straight up and down beside the push along the view.
    const Vec3 direction = Rotate(horizontal, vertical) + engine::math::up * climb_;
    const bool sprinting = behaviour->IsSprinting();
    const float factor = sprinting ? sprintFactor : 1.0f;
    if (engine::Rigidbody* body = behaviour->GetRigidBody())
        body->addForce(stopAtFloor(*body, direction * flySpeed * accelerationScale * factor),
                       engine::ForceMode::Acceleration);
    if (speedLines) speedLines->setActive(sprinting);
    setBlur(sprinting ? 1.0f : 0.0f);
}

// A steady push into a floor or a roof would sink the hero's feet into it, and a dive covers more in one step
// than a road slab is thick; his pitch along the flight also swings the capsule about his feet. With a surface
// below within this step's reach, the push down is dropped and his fall slowed to end the step on it.
Vec3 FlyBehaviour::stopAtFloor(engine::Rigidbody& body, Vec3 push) {
    if (!capsuleCollider || !physics_) return push;
    const float dt = time().deltaTime;
    const engine::ColliderBounds bounds = capsuleCollider->bounds();
    const float centreToFeet = bounds.center.y - bounds.min().y;
    Vec3 velocity = body.velocity();
    const float fallSpeed = std::max(0.0f, -(velocity.y + std::min(push.y, 0.0f) * dt));
    const std::uint32_t solid = engine::PhysicsWorld::defaultQueryLayers & ~(1u << object().layer());
    const auto floor = physics_->raycast(bounds.center, -engine::math::up, centreToFeet + fallSpeed * dt + floorReach,
                                         solid, engine::TriggerInteraction::Ignore);
    if (!floor) return push;
    push.y = std::max(push.y, 0.0f);
    const float gap = floor->distance - centreToFeet;
    if (gap < 0) {
        // His pitch has swung his feet into the surface: he is lifted out of it.
        body.movePosition(body.position() - engine::math::up * gap);
        velocity.y = std::max(velocity.y, 0.0f);
    } else {
        velocity.y = std::max(velocity.y, -gap / dt);
    }
    body.setVelocity(velocity);
    return push;
}

Vec3 FlyBehaviour::Rotate(float horizontal, float vertical) {
    // Flight keeps the camera's pitch.
    const Vec3 f = behaviour->cameraTransform ? behaviour->cameraTransform->forward() : Vec3{0, 0, 0};
    if (c) {
        currentRotation = c->eulerAngles();
        currentRotation.z = tilt * horizontal;
        c->setEulerAngles(currentRotation);
    }
    const Vec3 target = f * vertical + engine::math::flatRight(f) * horizontal;
    engine::Rigidbody* body = behaviour->GetRigidBody();
    if (behaviour->IsMoving() && target != Vec3{0, 0, 0} && body) {
        body->moveRotation(glm::slerp(body->rotation(), engine::math::lookRotation(target), turnFraction));
        behaviour->SetLastDirection(target);
    }
    // The hero flies upright, his body pitching only with the flight, so the capsule stays standing along it:
    // laid down it would ride at the hips and let the feet pass into the road or a roof.
    if (std::abs(horizontal) <= movingDeflection && std::abs(vertical) <= movingDeflection) behaviour->Reposition();
    return target;
}

void FlyBehaviour::OnOverride() { standCapsule(upright); }

void FlyBehaviour::standCapsule(int axis) {
    if (capsuleCollider) capsuleCollider->setDirection(axis);
}

void FlyBehaviour::setBlur(float intensity) {
    if (blurr && vol) blurr->intensity = intensity;
}

engine::FreeLookCamera* FlyBehaviour::freeLook() const {
    GameManager* hub = GameManager::instance.get();
    CameraManager* cameras = hub ? hub->cameraManager.get() : nullptr;
    return cameras ? cameras->FreeLook.get() : nullptr;
}

void FlyBehaviour::setFreeLookFieldOfView(float degrees) {
    if (engine::FreeLookCamera* camera = freeLook()) camera->lens.fieldOfView = degrees;
}

void FlyBehaviour::describe(engine::TypeBuilder<FlyBehaviour>& t) {
    t.field("flySpeed", &FlyBehaviour::flySpeed).field("sprintFactor", &FlyBehaviour::sprintFactor)
        .field("flyingFOV", &FlyBehaviour::flyingFOV).field("c", &FlyBehaviour::c).field("tilt", &FlyBehaviour::tilt)
        .field("speedLines", &FlyBehaviour::speedLines).field("vol", &FlyBehaviour::vol)
        .field("airDrag", &FlyBehaviour::airDrag);
}

}  // namespace game
