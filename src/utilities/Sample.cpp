/*
 * Looks the Enemy up afresh on each state entry; it is null without one.
 */
#include "utilities/Sample.h"

#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"

namespace game {

void Sample::onStateEnter(engine::Animator& animator, const engine::StateInfo&, int) {
    enemy = animator.getComponent<Enemy>();
}

}  // namespace game
