/*
 * Lends a click button to a zone. Assigning replaces the button's click listeners with one that
 * comes back to this component; the click then runs the zone's hook and hides the button.
 */
#include "interaction/SimpleButtonEvents.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void SimpleButtonEvents::AssignSimpleButtonEvents() {
    if (!Button) return;
    Button->object().setActive(true);
    // Clears earlier claims, so a click reaches the latest zone alone and a repeated assignment
    // does not run the hook twice.
    Button->onClick.removeAllListeners();
    Button->onClick.addListener([self = Ref<SimpleButtonEvents>(this)] {
        if (self) self->RunSimpleButtonEvents();
    });
}

void SimpleButtonEvents::RunSimpleButtonEvents() {
    if (ButtonEvents.empty()) return;
    ButtonEvents.invoke();
    // Tested again because this method is also exposed as an op, which can run with no button set.
    if (Button) Button->object().setActive(false);
}

void SimpleButtonEvents::onTriggerExit(Collider& other) {
    if (other.object().tag() == "Player" && Button) Button->object().setActive(false);
}

void SimpleButtonEvents::describe(TypeBuilder<SimpleButtonEvents>& t) {
    t.field("Button", &SimpleButtonEvents::Button).field("ButtonEvents", &SimpleButtonEvents::ButtonEvents);
    t.op("AssignSimpleButtonEvents", &SimpleButtonEvents::AssignSimpleButtonEvents)
        .op("RunSimpleButtonEvents", &SimpleButtonEvents::RunSimpleButtonEvents);
}

}  // namespace game
