/*
 * Looks for ground with a sphere at GroundChecker and lets the animator apply root motion just
 * while that sphere touches something.
 */
#include "player/PlayerCharacterController.h"

#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

// The result tells whether the check could run, not whether ground was found. With a reference
// missing, isGrounded and the root motion setting keep their last values.
bool PlayerCharacterController::checkGround() {
    engine::Transform* checker = GroundChecker.get();
    engine::Animator* animator = playerAnimator.get();
    if (!checker || !animator || !physics_) return false;
    const engine::TriggerInteraction triggers = engine::TriggerInteraction::Ignore;
    isGrounded = physics_->checkSphere(checker->position(), groundCheckRadius, layerMask.value, triggers);
    animator->applyRootMotion = isGrounded;
    return true;
}

void PlayerCharacterController::describe(engine::TypeBuilder<PlayerCharacterController>& t) {
    t.base<CharacterMover>()
        .field("GroundChecker", &PlayerCharacterController::GroundChecker)
        .field("groundCheckRadius", &PlayerCharacterController::groundCheckRadius);
}

}  // namespace game
