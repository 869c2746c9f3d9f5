/*
 * Polls the last input device and the things that cover the key hints, and redraws only when one
 * of them differs from what was last applied. Both start and update go through show, which records
 * the new state before it touches the scene.
 */
#include "ui/TouchControlsDisplay.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void TouchControlsDisplay::awake() {
    input_ = engine().system<TouchInput>();
    controls_ = object().getComponent<CanvasGroup>();
}

// Applies the state once without comparing, so the panels and hints match it whatever the scene
// had them at.
void TouchControlsDisplay::start() { show(input_ && input_->lastDevice() == InputDevice::Touch); }

void TouchControlsDisplay::update() {
    const bool touch = input_ && input_->lastDevice() == InputDevice::Touch;
    if (touch != touchShown_ || hintsCovered() != hintsCovered_) show(touch);
}

bool TouchControlsDisplay::hintsCovered() const {
    if (controls_ && !controls_->interactable) return true;
    for (auto& cover : hintsHiddenBy)
        if (const SceneObject* o = cover.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void TouchControlsDisplay::show(bool touch) {
    touchShown_ = touch;
    hintsCovered_ = hintsCovered();
    for (auto& panel : panels)
        if (CanvasGroup* group = panel.get()) group->alpha = touch ? 1.0f : 0.0f;
    // The hints need both conditions: no touch and nothing covering them.
    if (SceneObject* hints = keyHints.get()) hints->setActive(!touch && !hintsCovered_);
}

void TouchControlsDisplay::describe(TypeBuilder<TouchControlsDisplay>& t) {
    t.field("panels", &TouchControlsDisplay::panels)
        .field("keyHints", &TouchControlsDisplay::keyHints)
        .field("hintsHiddenBy", &TouchControlsDisplay::hintsHiddenBy);
}

}  // namespace game
