#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A zone's claim on a tap button: `AssignSimpleButtonEvents` shows the button and routes its click here. A
// click runs `ButtonEvents` and hides the button (with no `ButtonEvents` it does nothing and the button
// stays); the hero leaving this object's trigger volume hides it too.
class SimpleButtonEvents : public engine::Component {
public:
    engine::Ref<engine::Button> Button;
    engine::EventHook ButtonEvents;

    void AssignSimpleButtonEvents();
    void RunSimpleButtonEvents();
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<SimpleButtonEvents>& t);
};

}  // namespace game
