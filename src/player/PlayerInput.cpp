/*
 * Samples the keyboard once a frame in update and leaves the values in fields, which fixedUpdate
 * uses at the physics rate, so one sample may serve several steps or none. Between reading the
 * axes and animating, update runs the ground check, which asks the mover for a downward push when
 * the character leaves the ground.
 */
#include "player/PlayerInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/AnimationManager.h"
#include "player/PlayerController.h"

namespace game {

void PlayerInput::awake() {
    keyboard_ = engine().system<engine::EngineKeyboard>();
    physics_ = engine().system<engine::PhysicsWorld>();
    playerController = getComponent<PlayerController>();
    animationManager = getComponent<AnimationManager>();
}

void PlayerInput::update() {
    if (!keyboard_) return;
    horizontalMovement = keyboard_->getAxisRaw("Horizontal");
    verticalMovement = keyboard_->getAxisRaw("Vertical");
    storeInput = {horizontalMovement, verticalMovement};
    // When the check cannot run, the axes are already fresh but moveAmount and isSprint keep their
    // last values, and the animation is not updated.
    if (!checkGround()) return;
    // Two keys held at once, say 1 and -1, add up to 2 and are cut to 1, so a diagonal counts the
    // same as one axis.
    moveAmount = std::clamp(std::abs(horizontalMovement) + std::abs(verticalMovement), 0.0f, 1.0f);
    isSprint = keyboard_->getKey(engine::KeyCode::LeftShift);
    AnimationManager* animation = animationManager.get();
    if (!animation) return;
    if (glm::length(storeInput) > 0.1f)
        animation->HandleAnimationState(0, moveAmount, isSprint);
    else
        animation->HandleAnimationState(0, 0, false);
}

void PlayerInput::fixedUpdate() {
    PlayerController* mover = playerController.get();
    if (!mover || !(glm::length(storeInput) > 0.1f)) return;
    // The movement call sets the moveDirection that the rotation call turns towards.
    mover->HandlePlayerMovement(horizontalMovement, verticalMovement, isSprint);
    mover->HandlePlayerRotation();
}

bool PlayerInput::checkGround() {
    if (!physics_) return false;
    const std::optional<engine::RaycastHit> ground =
        physics_->raycast(transform().position(), -engine::math::up, 2.0f, layerMask.value);
    hit = ground.value_or(engine::RaycastHit{});
    // The air flag limits the push to one for each time off the ground: the first miss gives it,
    // later misses skip it, and a hit arms it again.
    if (ground) {
        air = false;
    } else if (!air) {
        PlayerController* mover = playerController.get();
        // Leaving before air is set means the push is still due on a later frame, once a mover is
        // there.
        if (!mover) return false;
        mover->Gravity(false);
        air = true;
    }
    return true;
}

void PlayerInput::describe(engine::TypeBuilder<PlayerInput>& t) {
    using C = PlayerInput;
    t.field("horizontalMovement", &C::horizontalMovement).field("verticalMovement", &C::verticalMovement)
        .field("playerController", &C::playerController).field("animationManager", &C::animationManager)
        .field("storeInput", &C::storeInput).field("layerMask", &C::layerMask).field("moveAmount", &C::moveAmount)
        .field("isSprint", &C::isSprint).field("air", &C::air);
}

}  // namespace game
