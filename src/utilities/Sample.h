#pragma once
#include "platform/animation/StateHook.h"

namespace game {

class Enemy;

// A state hook that finds the animated object's Enemy when its state is entered and keeps it; nothing
// else. A starting point for enemy state hooks.
struct Sample : engine::StateHook {
    void onStateEnter(engine::Animator& animator, const engine::StateInfo& state, int layer) override;
    Enemy* enemy = nullptr;
};

}  // namespace game
