/*
 * Turns the live input bindings into the text of a HUD hint and decides each frame whether that
 * hint is visible. Update works out the visibility and the device in use, and calls refresh only
 * when the bindings' version or the device differs from what the label was last built from.
 * Refresh looks the name up by action or by virtual key, and both ways end in boundName unless the
 * key has no binding of its own.
 */
#include "ui/KeyHint.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

namespace {

// The pad's moving stick pushed the way a move action goes, named as the pad's buttons are: "LeftStickUp" for
// moveForward. The stick moves whatever the action's buttons are, and it is what a player reaches for to drive.
std::string moveStickName(GamepadStick stick, const InputTarget& target) {
    std::string name = stick == GamepadStick::Left ? "LeftStick" : "RightStick";
    // A positive direction is up or right, so a vertical target of -1 on the left stick gives
    // "LeftStickDown".
    if (target.axis == Axis::Vertical) return name + (target.direction > 0 ? "Up" : "Down");
    return name + (target.direction > 0 ? "Right" : "Left");
}

// A target that is a key has no meaningful axis here, so it is ruled out before the axis is
// compared.
bool movesTheStick(const InputTarget& target) {
    return !target.isKey() && (target.axis == Axis::Horizontal || target.axis == Axis::Vertical);
}

}  // namespace

std::string KeyHint::boundName(const TouchInput& input, const std::string& action, InputDevice device) {
    const ActionBinding* binding = input.bindings().find(action);
    if (!binding) return {};
    // Tested before the buttons, so a move action is named after the stick even when it has
    // buttons bound as well.
    if (device == InputDevice::Gamepad && movesTheStick(binding->target))
        return moveStickName(input.bindings().moveStick, binding->target);
    if (device == InputDevice::Gamepad)
        return binding->buttons.empty() ? std::string() : std::string(gamepadButtonName(binding->buttons.front()));
    return binding->keys.empty() ? std::string() : keyName(binding->keys.front());
}

std::string KeyHint::boundKeyName(const TouchInput& input, KeyCode key, InputDevice device) {
    const InputBindings& bindings = input.bindings();
    // First choice: an action that produces this virtual key, named by whatever input is bound to
    // it now.
    for (const ActionBinding& a : bindings.actions)
        if (a.target.isKey() && a.target.key == key) return boundName(input, a.action, device);
    if (device == InputDevice::Gamepad) return {};
    // The physical key is bound to some other action, so pressing it would not make the virtual
    // key; naming it would mislead the player.
    for (const ActionBinding& a : bindings.actions)
        if (std::find(a.keys.begin(), a.keys.end(), key) != a.keys.end()) return {};
    return keyName(key);
}

void KeyHint::awake() { input_ = engine().system<TouchInput>(); }

void KeyHint::update() {
    if (!input_) return;
    const SceneObject* b = button.get();
    const SceneObject* cover = hiddenBy.get();
    // An unset `button` counts as active and an unset `hiddenBy` as inactive, so a hint with
    // neither is shown.
    shown_ = (!b || b->activeInHierarchy()) && !(cover && cover->activeInHierarchy());
    for (Component* graphic : {static_cast<Component*>(label.get()), static_cast<Component*>(background.get())})
        if (graphic && graphic->enabled() != shown_) graphic->setEnabled(shown_);
    // The pad's names while a pad is in use, the keyboard's otherwise (touch hides the hints anyway).
    const InputDevice device = input_->lastDevice() == InputDevice::Gamepad ? InputDevice::Gamepad : InputDevice::KeyboardMouse;
    // The first pass gets in here too: the remembered device starts as Touch, which `device` can't
    // be.
    if (input_->bindingsVersion() != shownVersion_ || device != shownDevice_) {
        shownVersion_ = input_->bindingsVersion();
        shownDevice_ = device;
        refresh();
    }
}

void KeyHint::refresh() {
    Text* t = label.get();
    if (!t) return;
    // A non-empty `action` wins over `key`, which is then ignored.
    const std::string bound =
        action.empty() ? boundKeyName(*input_, key, shownDevice_) : boundName(*input_, action, shownDevice_);
    t->text = (bound.empty() ? std::string("unbound") : bound) + "  " + title;
}

void KeyHint::describe(TypeBuilder<KeyHint>& t) {
    t.field("action", &KeyHint::action).field("key", &KeyHint::key).field("title", &KeyHint::title)
        .field("button", &KeyHint::button).field("hiddenBy", &KeyHint::hiddenBy).field("label", &KeyHint::label)
        .field("background", &KeyHint::background);
}

}  // namespace game
