#pragma once
#include <cstdint>
#include <typeinfo>

#include "platform/core/Component.h"

namespace game {

class BasicBehaviour;

// Base of the hero's movement behaviours. The behaviour manager on the same object knows each one by its code
// and runs only the current one's physics-step and after-update hooks.
class GenericBehaviour : public engine::Component {
public:
    BasicBehaviour* behaviour = nullptr;
    int animator_speed = 0;
    int behaviourCode = 0;
    bool canSprint = true;

    virtual void LocalUpdate() {}
    virtual void LocalFixedUpdate() {}
    virtual void LocalLateUpdate() {}
    virtual void OnOverride() {}

    int GetBehaviourCode() const { return behaviourCode; }
    bool AllowSprint() const { return canSprint; }

    // The code of a behaviour class: the same for every instance of it, different between classes, never 0.
    static int codeOf(const std::type_info& type);

    // Derived behaviours that have their own awake call this first.
    void awake() override;

protected:
    // Brings "Speed" down to 0 for the behaviours under which the hero stands: the walking behaviour, which
    // drives it, is not running then, and the walk's root motion would carry the hero on.
    void standStill();
};

}  // namespace game
