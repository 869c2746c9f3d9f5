/*
 * Turns touch input into walking, jumping and turning on a character controller. Each update works
 * in a fixed order: vertical speed, camera-relative direction, jump, the derived class's ground
 * test, then turn, move and animation, which share movement, velocity_y and isGrounded. The jump
 * comes before the ground test and so reads the previous result, while the move and the animation
 * read the new one. Root motion arrives separately, through the callback that onEnable installs
 * and onDisable clears. The footMovement functions hold the arithmetic and keep no state of their
 * own.
 */
#include "player/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

using engine::Animator;
using engine::Vec3;
using namespace footMovement;

namespace {

constexpr int moveHash = Animator::stringToHash("move");
constexpr int canMoveHash = Animator::stringToHash("CanMove");
constexpr int isGroundedHash = Animator::stringToHash("isGrounded");

}  // namespace

void CharacterMover::awake() {
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
    playerController = getComponent<engine::CharacterController>();
    playerAnimator = getComponent<Animator>();
}

// Relies on awake having filled both references; with either one missing, no root motion is
// routed.
void CharacterMover::onEnable() {
    if (Animator* animator = playerAnimator.get(); animator && playerController)
        routeRootMotion(*animator, *playerController);
    if (GameManager* manager = GameManager::instance.get()) manager->AudioListnerState(1);
}

void CharacterMover::start() { camera_ = engine::Camera::main(engine()); }

void CharacterMover::update() {
    engine::CharacterController* controller = playerController.get();
    if (!controller || !input_) return;
    // Resetting before gravity is added keeps the fall speed from piling up on the ground: with a
    // 0.02 s step velocity_y becomes -0.2 - 0.196 = -0.396 on every grounded frame.
    if (controller->isGrounded()) velocity_y = groundedVelocityY;
    engine::Camera* camera = camera_.get();
    // Input has no direction without a camera, so the whole move is skipped, the fall included.
    if (!camera) return;
    movement = cameraRelativeMovement(camera->transform(), input_->getAxisRaw(engine::Axis::Horizontal),
                                      input_->getAxisRaw(engine::Axis::Vertical));
    const float dt = time().deltaTime;
    velocity_y += dt * gravity;
    // The tests short-circuit, so jump runs, and can warn, only while the key is held on the
    // ground. It overwrites velocity_y after gravity was added, so the launch keeps its full speed
    // this frame.
    canJump = input_->getKey(engine::KeyCode::Space) && isGrounded &&
              jump(*this, gravity, jumpHeight, velocity_y, jumpWarned_);
    canRun = input_->getKey(engine::KeyCode::LeftShift);
    angleToRotate = yawOf(movement);
    if (!checkGround()) return;
    // With no input angleToRotate is 0, which is also a real heading, so turning then would swing
    // the character towards +Z.
    const bool turning = glm::length(movement) > 0.1f;
    if (turning && turnsBeforeMoving_) turn(dt);
    moveCharacter(*controller, dt);
    if (turning && !turnsBeforeMoving_) turn(dt);
    HandleAnimationState(glm::length(movement));
}

void CharacterMover::onDisable() {
    if (Animator* animator = playerAnimator.get()) animator->rootMotionTarget = nullptr;
    if (GameManager* manager = GameManager::instance.get()) manager->AudioListnerState(0);
}

void CharacterMover::HandleAnimationState(float magnitude) {
    if (Animator* animator = playerAnimator.get())
        driveMoveAnimation(*animator, transform(), movement, magnitude, canRun, isGrounded, time().deltaTime);
}

void CharacterMover::moveCharacter(engine::CharacterController& controller, float deltaTime) {
    // With the default speeds and a 0.02 s step, a movement of length 1 covers 10 * 0.02 = 0.2
    // units when running in the air and 0.02 otherwise.
    const bool runningInAir = glm::length(movement) > 0.5f && !isGrounded && canRun;
    const float speed = runningInAir ? moveSpeedWhileJump : moveSpeedMultiplier;
    controller.move({movement.x * speed * deltaTime, velocity_y * deltaTime, movement.z * speed * deltaTime});
}

void CharacterMover::turn(float deltaTime) {
    // The fraction applies to the angle still left, so the turn eases out: 5 * 0.02 = 0.1 of it
    // per frame, while a step of 0.2 s or longer completes it at once.
    transform().setRotation(turnTowardsYaw(transform().rotation(), angleToRotate, smoothRotationSpeed * deltaTime));
}

void CharacterMover::describe(engine::TypeBuilder<CharacterMover>& t) {
    using C = CharacterMover;
    t.field("gravity", &C::gravity).field("smoothRotationSpeed", &C::smoothRotationSpeed)
        .field("jumpHeight", &C::jumpHeight).field("moveSpeedMultiplier", &C::moveSpeedMultiplier)
        .field("moveSpeedWhileJump", &C::moveSpeedWhileJump).field("canRun", &C::canRun).field("canJump", &C::canJump)
        .field("isGrounded", &C::isGrounded).field("layerMask", &C::layerMask)
        .field("playerController", &C::playerController).field("playerAnimator", &C::playerAnimator)
        .field("movement", &C::movement).field("velocity_y", &C::velocity_y).field("angleToRotate", &C::angleToRotate);
    t.op("HandleAnimationState", &C::HandleAnimationState);
}

namespace footMovement {

Vec3 cameraRelativeMovement(const engine::Transform& camera, float horizontal, float vertical) {
    const Vec3 input = camera.forward() * vertical + camera.right() * horizontal;
    const float length = glm::length(input);
    // The negated test also catches a NaN length, which would otherwise reach the division.
    if (!(length > engine::math::epsilon)) return {0, 0, 0};
    // Normalising keeps diagonal input from being faster than straight input. With the camera
    // pitched 60° down, pure forward input leaves a horizontal length of 0.5.
    const Vec3 direction = input / length;
    return {direction.x, 0, direction.z};
}

// x goes first so that the angle is measured from +Z: (1, 0, 0) gives atan2(1, 0) = 1.5708, times
// 57.29578, about 90.
float yawOf(const Vec3& direction) { return std::atan2(direction.x, direction.z) * 57.29578f; }

engine::Quat turnTowardsYaw(const engine::Quat& from, float yawDegrees, float fraction) {
    const engine::Quat target = engine::math::angleAxis(yawDegrees, engine::math::up);
    // The clamp keeps a long frame from turning past the target, and normalising stops rounding
    // errors from building up as the result is fed back each frame.
    return glm::normalize(glm::slerp(from, target, std::clamp(fraction, 0.0f, 1.0f)));
}

bool jump(const engine::Component& mover, float gravity, float height, float& velocityY, bool& warned) {
    // Gravity is signed, hence the minus: -9.81 with height 1 gives 19.62, a launch speed of about
    // 4.43. A result of exactly zero is accepted too and returns true with no upward speed.
    const float squaredSpeed = -2 * gravity * height;
    if (squaredSpeed >= 0) {
        velocityY = std::sqrt(squaredSpeed);
        return true;
    }
    // A refusal leaves velocityY as it was, so the character carries on with its present vertical
    // speed.
    if (!warned) {
        warned = true;
        mover.engine().log().warning(mover.object().path() + ": " + std::string(mover.typeName()) +
                                     " refuses to jump: gravity " + std::to_string(gravity) + " with jumpHeight " +
                                     std::to_string(height) + " gives no upward speed (gravity must be negative)");
    }
    return false;
}

void driveMoveAnimation(Animator& animator, const engine::Transform& character, const Vec3& movement, float magnitude,
                        bool canRun, bool isGrounded, float deltaTime) {
    // The length is tested first, so the angle is not taken for a zero movement.
    const bool facingInput = magnitude > 0.1f && engine::math::angle(character.forward(), movement) <= 60;
    if (facingInput)
        animator.setFloat(moveHash, canRun ? 1.0f : 0.5f, 0.1f, deltaTime);
    else
        animator.setFloat(moveHash, 0.0f, 0.2f, deltaTime);
    animator.setBool(canMoveHash, true);
    animator.setBool(isGroundedHash, isGrounded);
}

void routeRootMotion(Animator& animator, engine::CharacterController& controller) {
    // The callback keeps a Ref and looks the controller up on each call, so it does nothing once
    // the controller is gone.
    animator.rootMotionTarget = [body = engine::Ref<engine::CharacterController>(&controller)](
                                    const Vec3& deltaPosition, const engine::Quat& deltaRotation) {
        engine::CharacterController* mover = body.get();
        if (!mover) return;
        // Moving by nothing is no move: the controller would then report no ground below.
        if (glm::length(deltaPosition) > engine::math::epsilon) mover->move(deltaPosition);
        engine::Transform& t = mover->transform();
        // Multiplying on the right applies the turn in the character's own axes, not the world's.
        t.setRotation(t.rotation() * deltaRotation);
    };
}

std::optional<engine::RaycastHit> groundRay(engine::PhysicsWorld& physics, const Vec3& position,
                                            engine::LayerMask layerMask) {
    // The ray ends 1.6 below position, so a hit alone does not mean that the character touches the
    // ground.
    return physics.raycast(position - Vec3(0, 0.1f, 0), -engine::math::up, 1.5f, layerMask.value);
}

}  // namespace footMovement

}  // namespace game
