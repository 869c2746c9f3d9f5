/*
 * Supplies the ground check for CharacterMover with a foot ray, and lets root motion move the
 * character only while grounded.
 */
#include "player/BabyController.h"

#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace game {

bool BabyController::checkGround() {
    engine::Animator* animator = playerAnimator.get();
    // Returning here leaves hit and isGrounded as the last check set them.
    if (!animator || !physics_) return false;
    const std::optional<engine::RaycastHit> ground = footMovement::groundRay(*physics_, transform().position(), layerMask);
    hit = ground.value_or(engine::RaycastHit{});
    isGrounded = ground.has_value();
    animator->applyRootMotion = isGrounded;
    return true;
}

void BabyController::describe(engine::TypeBuilder<BabyController>& t) { t.base<CharacterMover>(); }

}  // namespace game
