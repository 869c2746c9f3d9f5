#pragma once
#include "platform/animation/StateHook.h"

namespace game {

// State hooks of a melee enemy's controller. Each reaches the Enemy on the animator's object.

// On the attack state: the strike lands when the state ends, unless a hit staggered the enemy meanwhile.
struct MeleeEnemyAttack : engine::StateHook {
    void onStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

// On the states that follow a stagger: entering one ends it. Nothing else clears an enemy's stagger.
struct EnemyBehave : engine::StateHook {
    void onStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

}  // namespace game
