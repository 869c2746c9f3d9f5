/*
 * Ties animator state changes to the Enemy through isStaggered: one hook reads the flag before
 * applying damage, the other clears it. Without an Enemy neither acts.
 */
#include "enemies/MeleeEnemyHooks.h"

#include "enemies/Enemy.h"
#include "platform/animation/Animator.h"

namespace game {

void MeleeEnemyAttack::onStateExit(engine::Animator& animator, const engine::StateInfo&, int) {
    Enemy* enemy = animator.getComponent<Enemy>();
    if (enemy && !enemy->isStaggered) enemy->ApplyDamageToPlayer();
}

void EnemyBehave::onStateEnter(engine::Animator& animator, const engine::StateInfo&, int) {
    if (Enemy* enemy = animator.getComponent<Enemy>()) enemy->isStaggered = false;
}

}  // namespace game
