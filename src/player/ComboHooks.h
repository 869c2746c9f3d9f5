#pragma once
#include "platform/animation/StateHook.h"

namespace game {

// State hooks of the hero's attack and rest states. Each reaches the FightBehaviour on the animator's object.

// On the first attack state; it marks the state and does nothing.
struct ComboAnim1 : engine::StateHook {};

// On the second attack state; it marks the state and does nothing.
struct comboAnim2 : engine::StateHook {};

// On the third attack state: leaving it starts the combo again from the first strike.
struct comboAnim3 : engine::StateHook {
    void onStateExit(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

// On an attack state: entering it sets the cooldown of the strike that follows.
struct AttackACode : engine::StateHook {
    float cd = 0.4f;
    void onStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
    static void describe(engine::TypeBuilder<AttackACode>& t) { t.field("cd", &AttackACode::cd); }
};

// On the rest state: returning to it starts the combo again from the first strike.
struct comboResetter : engine::StateHook {
    void onStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
};

}  // namespace game
