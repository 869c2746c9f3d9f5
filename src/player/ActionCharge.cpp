/*
 * Plays an action's animation state on the character in Behaviour and records it as that
 * character's defaultAction, so the two stay in step. setAction(true) starts the action;
 * setAction(false) and StopAction(true) go through returnToRest(), which does the same with the
 * character's defaultChargeAction. Around this, PlayerActionState() switches the hero's movement
 * components off and on.
 */
#include "player/ActionCharge.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "player/BasicBehaviour.h"
#include "player/HumanBehaviour.h"
#include "player/PlayerCharacterController.h"

namespace game {

using namespace engine;

void ActionCharge::start() {
    if (getComponent<HumanBehaviour>()) setAction(true);
}

void ActionCharge::setAction(bool state) {
    if (!Behaviour) return;
    // The flag is inverted: starting the action passes false, which switches walking off, and
    // ending it passes true.
    if (onPlayer() && stateReset) PlayerActionState(!state);
    if (shouldTeleport && Teleportposition)
        Behaviour->transform().setPositionAndRotation(Teleportposition->position(), Teleportposition->rotation());
    if (state) {
        play(ChargeAction);
        Behaviour->defaultAction = ChargeAction;
    } else {
        returnToRest();
    }
}

void ActionCharge::StopAction(bool state) {
    if (!state || !Behaviour) return;
    // Unlike setAction(), this does not look at stateReset, so the hero gets his walking back
    // whichever action is stopped.
    if (onPlayer()) PlayerActionState(true);
    returnToRest();
}

void ActionCharge::PlayerActionState(bool state) {
    if (!onPlayer()) return;
    SceneObject& character = Behaviour->object();
    if (auto* walker = character.getComponent<PlayerCharacterController>()) walker->setEnabled(state);
    if (auto* mover = character.getComponent<CharacterController>()) mover->setEnabled(state);
    // The behaviour-managed hero moves by his behaviour manager and his body: the manager off runs no
    // movement behaviour and lets no clip carry him, and the body stops where it is.
    if (auto* manager = character.getComponent<BasicBehaviour>()) manager->setEnabled(state);
    // Only the level velocity is cleared; the vertical part stays, so a hero in mid-air goes on
    // falling.
    if (auto* body = character.getComponent<Rigidbody>(); body && !state)
        body->setVelocity({0, body->velocity().y, 0});
}

bool ActionCharge::onPlayer() const { return Behaviour && Behaviour->object().compareTag("Player"); }

void ActionCharge::play(const std::string& state) const {
    if (Behaviour->animator) Behaviour->animator->play(state);
}

void ActionCharge::returnToRest() const {
    const ActionCharge* rest = Behaviour->defaultChargeAction.get();
    // Without a resting action the character keeps its current animation and defaultAction.
    if (!rest) return;
    play(rest->ChargeAction);
    Behaviour->defaultAction = rest->ChargeAction;
}

void ActionCharge::describe(TypeBuilder<ActionCharge>& t) {
    t.field("Behaviour", &ActionCharge::Behaviour).field("ChargeAction", &ActionCharge::ChargeAction)
        .field("shouldTeleport", &ActionCharge::shouldTeleport)
        .field("Teleportposition", &ActionCharge::Teleportposition).field("stateReset", &ActionCharge::stateReset);
    t.op("setAction", &ActionCharge::setAction).op("StopAction", &ActionCharge::StopAction)
        .op("PlayerActionState", &ActionCharge::PlayerActionState);
}

}  // namespace game
