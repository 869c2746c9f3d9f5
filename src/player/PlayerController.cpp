/*
 * Drives a rigid body from movement input. HandlePlayerMovement turns the input into a
 * camera-relative horizontal velocity and keeps it in moveDirection; HandlePlayerRotation reads
 * that vector to turn the body, so it has to run second to follow the current input. Without a
 * body, each of these steps does nothing.
 */
#include "player/PlayerController.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerCharacterController.h"

namespace game {

using namespace footMovement;

using engine::Vec3;

void PlayerController::awake() {
    physics_ = engine().system<engine::PhysicsWorld>();
    characterRigigdbody = getComponent<engine::Rigidbody>();
}

void PlayerController::start() { camera_ = engine::Camera::main(engine()); }

void PlayerController::HandlePlayerMovement(float Input_HorizonTal, float Input_Vertical, bool isSprint) {
    engine::Camera* camera = camera_.get();
    engine::Rigidbody* body = characterRigigdbody.get();
    if (!camera || !body) return;
    const Vec3 direction = cameraRelativeMovement(camera->transform(), Input_HorizonTal, Input_Vertical);
    // With the default values, walking gives a factor of 5 and sprinting 3 * 5 = 15.
    moveDirection = direction * (isSprint ? speedMultiplier * moveSpeed : moveSpeed);
    // The body's own vertical speed is passed back unchanged, so steering does not cancel a fall.
    body->setVelocity({moveDirection.x, body->velocity().y, moveDirection.z});
}

void PlayerController::HandlePlayerRotation() {
    engine::Rigidbody* body = characterRigigdbody.get();
    if (!body) return;
    // A zero vector has no direction to look along, so the current forward axis stands in.
    const Vec3 facing = glm::length(moveDirection) > 0 ? moveDirection : transform().forward();
    // At the default speed of 1, a 0.02 s step covers 0.02 of the remaining turn. The clamp stops
    // a high speed from carrying the slerp past its goal.
    const float fraction = glm::clamp(rotationSpeed * time().fixedDeltaTime, 0.0f, 1.0f);
    body->moveRotation(glm::slerp(transform().rotation(), engine::math::lookRotation(facing), fraction));
}

void PlayerController::Gravity(bool isGround) {
    engine::Rigidbody* body = characterRigigdbody.get();
    if (isGround || !body || !physics_) return;
    body->addRelativeForce(physics_->gravity() * 2.0f, engine::ForceMode::Force);
    groundd = true;
}

void PlayerController::describe(engine::TypeBuilder<PlayerController>& t) {
    using C = PlayerController;
    t.field("moveDirection", &C::moveDirection).field("characterRigigdbody", &C::characterRigigdbody)
        .field("moveSpeed", &C::moveSpeed).field("rotationSpeed", &C::rotationSpeed)
        .field("speedMultiplier", &C::speedMultiplier).field("groundd", &C::groundd);
    t.op("HandlePlayerRotation", &C::HandlePlayerRotation).op("Gravity", &C::Gravity);
}

}  // namespace game
