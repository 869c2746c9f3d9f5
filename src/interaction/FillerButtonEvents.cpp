/*
 * Lends a hold button to a zone by replacing the button's completion listeners with one that comes
 * back here. Completion runs the zone's own hook and then hides the button; the player leaving the
 * trigger hides it without running the hook.
 */
#include "interaction/FillerButtonEvents.h"

#include "interaction/FillerButton.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void FillerButtonEvents::FillerButtonEventsAssign() {
    if (!Button) return;
    showButton(true);
    // Without this the previous zone's hook would run as well, and assigning twice would run this
    // one twice.
    Button->FillerEvent.removeAllListeners();
    Button->FillerEvent.addListener([self = Ref<FillerButtonEvents>(this)] {
        if (self) self->onFillBarComplete();
    });
}

void FillerButtonEvents::onFillBarComplete() {
    OnFillerCompletion.invoke();
    showButton(false);
}

void FillerButtonEvents::onTriggerExit(Collider& other) {
    if (other.object().tag() == "Player") showButton(false);
}

void FillerButtonEvents::showButton(bool shown) {
    if (!Button) return;
    Button->object().setActive(shown);
    // Switched on its own, so the bar follows the button even when it is not a child of it.
    if (Button->fillImage) Button->fillImage->object().setActive(shown);
}

void FillerButtonEvents::describe(TypeBuilder<FillerButtonEvents>& t) {
    t.field("Button", &FillerButtonEvents::Button).field("OnFillerCompletion", &FillerButtonEvents::OnFillerCompletion);
    t.op("FillerButtonEventsAssign", &FillerButtonEvents::FillerButtonEventsAssign)
        .op("onFillBarComplete", &FillerButtonEvents::onFillBarComplete);
}

}  // namespace game
