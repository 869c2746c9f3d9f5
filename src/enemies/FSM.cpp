/*
 * Runs Exit on the old state before Enter on the new; null leaves nothing to tick.
 */
#include "enemies/FSM.h"

namespace game {

void FSM::ChangeState(State* state) {
    if (currentState) currentState->Exit();
    currentState = state;
    if (currentState) currentState->Enter();
}

void FSM::Tick() {
    if (currentState) currentState->LogicUpdate();
}

}  // namespace game
