#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class HumanBehaviour;

// One action a character can perform: an animation state played on it, optionally from a mark it is moved
// to, and for the hero (tagged "Player", with `stateReset`) its own walking switched off meanwhile. A
// character that carries its action on its own object starts in it.
class ActionCharge : public engine::Component {
public:
    engine::Ref<HumanBehaviour> Behaviour;
    std::string ChargeAction;
    bool shouldTeleport = false;
    engine::Ref<engine::Transform> Teleportposition;
    bool stateReset = false;

    // true starts this action; false returns the character to its resting action.
    void setAction(bool state);
    // true returns the character to its resting action and gives the hero its walking back.
    void StopAction(bool state);
    // Switches what moves the hero: his own controller and character controller, or his behaviour manager
    // (stopping his body when switched off); other characters are untouched.
    void PlayerActionState(bool state);

    void start() override;

    static void describe(engine::TypeBuilder<ActionCharge>& t);

private:
    bool onPlayer() const;
    void play(const std::string& state) const;
    void returnToRest() const;
};

}  // namespace game
