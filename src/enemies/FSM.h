#pragma once

namespace game {

class EnhancedEnemy;

// One state of the state-machine enemy; every step is empty in the base.
class State {
public:
    explicit State(EnhancedEnemy& owner) : enemy(owner) {}
    virtual ~State() = default;

    EnhancedEnemy& enemy;

    virtual void Enter() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}
};

// Runs one state at a time: changing state leaves the old one and enters the new one, even when they are the
// same.
class FSM {
public:
    State* currentState = nullptr;

    void ChangeState(State* state);
    void Tick();
};

}  // namespace game
