#include "player/BabyController.h"

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/PlayerCharacterController.h"

namespace game {

using namespace footMovement;

using engine::Animator;

void BabyController::awake() {
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
    playerController = getComponent<engine::CharacterController>();
    playerAnimator = getComponent<Animator>();
}

void BabyController::onEnable() {
    if (Animator* animator = playerAnimator.get(); animator && playerController)
        routeRootMotion(*animator, *playerController);
    if (GameManager* manager = GameManager::instance.get()) manager->AudioListnerState(1);
}

void BabyController::start() { camera_ = engine::Camera::main(engine()); }

void BabyController::update() {
    engine::CharacterController* controller = playerController.get();
    if (!controller || !input_) return;
    if (controller->isGrounded()) velocity_y = groundedVelocityY;
    engine::Camera* camera = camera_.get();
    if (!camera) return;
    movement = cameraRelativeMovement(camera->transform(), input_->getAxisRaw(engine::Axis::Horizontal),
                                      input_->getAxisRaw(engine::Axis::Vertical));
    const float dt = time().deltaTime;
    velocity_y += dt * gravity;
    canJump = input_->getKey(engine::KeyCode::Space) && isGrounded &&
              jump(*this, gravity, jumpHeight, velocity_y, jumpWarned_);
    canRun = input_->getKey(engine::KeyCode::LeftShift);
    angleToRotate = yawOf(movement);
    if (!checkGround()) return;
    if (glm::length(movement) > 0.1f)
        transform().setRotation(turnTowardsYaw(transform().rotation(), angleToRotate, smoothRotationSpeed * dt));
    moveCharacter(*controller, dt);
    HandleAnimationState(glm::length(movement));
}

void BabyController::onDisable() {
    if (Animator* animator = playerAnimator.get()) animator->rootMotionTarget = nullptr;
    if (GameManager* manager = GameManager::instance.get()) manager->AudioListnerState(0);
}

void BabyController::HandleAnimationState(float magnitude) {
    if (Animator* animator = playerAnimator.get())
        driveMoveAnimation(*animator, transform(), movement, magnitude, canRun, isGrounded, time().deltaTime);
}

bool BabyController::checkGround() {
    Animator* animator = playerAnimator.get();
    if (!animator || !physics_) return false;
    const std::optional<engine::RaycastHit> ground = groundRay(*physics_, transform().position(), layerMask);
    hit = ground.value_or(engine::RaycastHit{});
    isGrounded = ground.has_value();
    animator->applyRootMotion = isGrounded;
    return true;
}

void BabyController::moveCharacter(engine::CharacterController& controller, float deltaTime) {
    const bool runningInAir = glm::length(movement) > 0.5f && !isGrounded && canRun;
    const float speed = runningInAir ? moveSpeedWhileJump : moveSpeedMultiplier;
    controller.move({movement.x * speed * deltaTime, velocity_y * deltaTime, movement.z * speed * deltaTime});
}

void BabyController::describe(engine::TypeBuilder<BabyController>& t) {
    using C = BabyController;
    t.field("gravity", &C::gravity).field("smoothRotationSpeed", &C::smoothRotationSpeed)
        .field("jumpHeight", &C::jumpHeight).field("moveSpeedMultiplier", &C::moveSpeedMultiplier)
        .field("moveSpeedWhileJump", &C::moveSpeedWhileJump).field("canRun", &C::canRun).field("canJump", &C::canJump)
        .field("isGrounded", &C::isGrounded).field("layerMask", &C::layerMask)
        .field("playerController", &C::playerController).field("playerAnimator", &C::playerAnimator)
        .field("movement", &C::movement).field("velocity_y", &C::velocity_y).field("angleToRotate", &C::angleToRotate);
    t.op("HandleAnimationState", &C::HandleAnimationState);
}

}  // namespace game
