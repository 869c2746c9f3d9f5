/*
 * Feeds movement input to the Animator as two damped floats, using parameter hashes that awake()
 * looks up once so that no string is hashed per call.
 */
#include "player/AnimationManager.h"

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using engine::Animator;

void AnimationManager::awake() {
    playerAnimator = getComponent<Animator>();
    horizontal = Animator::stringToHash("Horizontal");
    vertical = Animator::stringToHash("Vertical");
}

void AnimationManager::HandleAnimationState(float inputHorizontal, float inputVertical, bool isSprint) {
    Animator* animator = playerAnimator.get();
    if (!animator) return;
    // Sprinting wins whatever the stick says. Otherwise 0.8 becomes 0.5, while 0.05 and -1 pass
    // unchanged, so backward input keeps its full range.
    const float forward = isSprint ? 1.0f : inputVertical > 0.1f ? 0.5f : inputVertical;
    const float dt = time().deltaTime;
    animator->setFloat(horizontal, inputHorizontal, 0.1f, dt);
    animator->setFloat(vertical, forward, 0.1f, dt);
}

void AnimationManager::describe(engine::TypeBuilder<AnimationManager>& t) {
    t.field("playerAnimator", &AnimationManager::playerAnimator).field("horizontal", &AnimationManager::horizontal)
        .field("vertical", &AnimationManager::vertical);
}

}  // namespace game
