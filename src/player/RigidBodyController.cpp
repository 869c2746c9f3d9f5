/*
 * Moves a character in three steps that share their state through the fields. update turns input
 * into movement, canJump, canRun and angleToRotate and casts the ground ray; fixedUpdate applies
 * the jump and the turn to the body; onAnimatorMove replaces the horizontal velocity with root
 * motion. Input therefore sets the facing and the animator's parameters, while the speed over
 * ground comes from the animation.
 */
#include "player/RigidBodyController.h"

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerCharacterController.h"

namespace game {

using namespace footMovement;

using engine::Animator;
using engine::Vec3;

namespace {
constexpr int jumpHash = Animator::stringToHash("Jump");
}

void RigidBodyController::awake() {
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
}

void RigidBodyController::start() {
    mainCamera = engine::Camera::main(engine());
    playerRigidBody = getComponent<engine::Rigidbody>();
    playerAnimator = getComponent<Animator>();
    HandleAnimationState(glm::length(movement));
}

void RigidBodyController::update() {
    engine::Camera* camera = mainCamera.get();
    if (!camera || !input_) return;
    movement = cameraRelativeMovement(camera->transform(), input_->getAxisRaw(engine::Axis::Horizontal),
                                      input_->getAxisRaw(engine::Axis::Vertical));
    // isGrounded is still the previous update's result here, because the new ray is cast further
    // down.
    canJump = input_->getKey(engine::KeyCode::Space) && isGrounded;
    canRun = input_->getKey(engine::KeyCode::LeftShift);
    angleToRotate = yawOf(movement);
    if (!checkGround()) return;
    HandleAnimationState(glm::length(movement));
}

void RigidBodyController::fixedUpdate() {
    engine::Rigidbody* body = playerRigidBody.get();
    if (!body) return;
    // Tests isGrounded again: the ray cast after canJump was set may have missed, and then the
    // jump is dropped.
    if (canJump && isGrounded) {
        const Vec3 v = body->velocity();
        // The upward speed is set, not added, so two physics steps between updates still give 3 at
        // the default jumpPower, not 6.
        body->setVelocity({v.x, jumpPower, v.z});
    }
    // With the default speed of 5 and a step of 0.02 s, turn is 0.1.
    const float turn = smoothRotationSpeed * time().deltaTime;
    if (glm::length(movement) > 0.1f)
        body->moveRotation(turnTowardsYaw(transform().rotation(), angleToRotate, turn));
    else
        body->moveRotation(engine::math::lookRotation(transform().forward()));
}

void RigidBodyController::onAnimatorMove() {
    engine::Rigidbody* body = playerRigidBody.get();
    Animator* animator = playerAnimator.get();
    const float dt = time().deltaTime;
    // A zero time step must stop here, since the root motion is divided by it below.
    if (!body || !animator || stopPlayer || !isGrounded || !(dt > 0)) return;
    // Turns a distance per frame into a speed: 0.05 units in 0.02 s gives 2.5 units per second at
    // multiplier 1.
    const Vec3 velocity = animator->deltaPosition() * moveSpeedMultiplier / dt;
    // Keeping the body's own y lets a jump and gravity act on while root motion drives x and z.
    body->setVelocity({velocity.x, body->velocity().y, velocity.z});
}

void RigidBodyController::HandleAnimationState(float magnitude) {
    Animator* animator = playerAnimator.get();
    if (!animator) return;
    driveMoveAnimation(*animator, transform(), movement, magnitude, canRun, isGrounded, time().deltaTime);
    if (engine::Rigidbody* body = playerRigidBody.get()) animator->setFloat(jumpHash, body->velocity().y);
}

// The result tells whether a ray could be cast, not whether it found ground; that goes into
// isGrounded, which keeps its old value when this returns false.
bool RigidBodyController::checkGround() {
    if (!physics_) return false;
    const std::optional<engine::RaycastHit> ground = groundRay(*physics_, transform().position(), layerMask);
    hit = ground.value_or(engine::RaycastHit{});
    isGrounded = ground.has_value();
    return true;
}

void RigidBodyController::describe(engine::TypeBuilder<RigidBodyController>& t) {
    using C = RigidBodyController;
    t.field("movement", &C::movement).field("mainCamera", &C::mainCamera).field("playerRigidBody", &C::playerRigidBody)
        .field("smoothRotationSpeed", &C::smoothRotationSpeed).field("moveSpeedMultiplier", &C::moveSpeedMultiplier)
        .field("canRun", &C::canRun).field("canJump", &C::canJump).field("isGrounded", &C::isGrounded)
        .field("layerMask", &C::layerMask).field("angleToRotate", &C::angleToRotate)
        .field("playerAnimator", &C::playerAnimator).field("jumpPower", &C::jumpPower)
        .field("stopPlayer", &C::stopPlayer);
    t.op("HandleAnimationState", &C::HandleAnimationState);
}

}  // namespace game
