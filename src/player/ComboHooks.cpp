/*
 * Ties the combo to the animator's states: the hooks either restart it or store their own cd as
 * the next cooldown, and do nothing on an object that has no FightBehaviour.
 */
#include "player/ComboHooks.h"

#include "platform/animation/Animator.h"
#include "player/FightBehaviour.h"

namespace game {

void comboAnim3::onStateExit(engine::Animator& animator, const engine::StateInfo&, int) {
    if (auto* fight = animator.getComponent<FightBehaviour>()) fight->ResetCombo();
}

void AttackACode::onStateEnter(engine::Animator& animator, const engine::StateInfo&, int) {
    if (auto* fight = animator.getComponent<FightBehaviour>()) fight->attackCD = cd;
}

void comboResetter::onStateEnter(engine::Animator& animator, const engine::StateInfo&, int) {
    if (auto* fight = animator.getComponent<FightBehaviour>()) fight->ResetCombo();
}

}  // namespace game
