#pragma once
#include "enemies/FSM.h"

namespace game {

// The state-machine enemy's three states. Each only calls the enemy's own steps; the transitions are tested
// there, once a frame, in the current state's LogicUpdate.

class IdleState : public State {
public:
    using State::State;
    void Enter() override;
    void LogicUpdate() override;
    void Exit() override {}
};

class ChaseState : public State {
public:
    using State::State;
    void Enter() override;
    void LogicUpdate() override;
    void Exit() override {}
};

class ShootingState : public State {
public:
    using State::State;
    void Enter() override;
    void LogicUpdate() override;
    void PhysicsUpdate() override { State::PhysicsUpdate(); }
    void Exit() override;
};

}  // namespace game
