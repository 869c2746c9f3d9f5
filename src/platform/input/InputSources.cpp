/*
 * Collects key, mouse and on-screen control events between frames and turns them into an
 * InputFrame when polled. A press marks both the held and the tapped keys; poll merges the two,
 * then clears the taps and the summed motion so they are reported once, while held keys stay.
 */
#include "platform/input/InputSources.h"

#include <algorithm>

namespace engine {

namespace {
bool isLook(Axis axis) { return axis == Axis::MouseX || axis == Axis::MouseY; }
}  // namespace

void KeyboardMouseSource::setBindings(const InputBindings& bindings) {
    bindings_.assign(bindings, [](const ActionBinding& a) {
        KeySet inputs;
        for (KeyCode k : a.keys) inputs.set(k);
        return inputs;
    });
    bound_.clear();
    for (const ActionBinding& a : bindings.actions) {
        // An action that does not target a key leaves its inputs out of bound_, so they still pass
        // through as keys.
        if (!a.target.isKey()) continue;
        bound_.set(a.target.key);
        for (KeyCode k : a.keys) bound_.set(k);
    }
}

void KeyboardMouseSource::press(KeyCode key) {
    held_.set(key);
    tapped_.set(key);
}

void KeyboardMouseSource::release(KeyCode key) { held_.set(key, false); }

void KeyboardMouseSource::releaseAll() {
    held_.clear();
    tapped_.clear();
    mouseDelta_ = {0, 0};
}

void KeyboardMouseSource::poll(InputFrame& frame, float deltaTime) {
    KeySet pressed = held_;
    pressed |= tapped_;
    tapped_.clear();
    frame.keys = pressed;
    // Bound keys go before holdKeys adds the virtual ones; the other order would remove its
    // results.
    frame.keys.remove(bound_);
    bindings_.holdKeys(pressed, frame.keys);
    for (std::size_t a = 0; a < axisCount; ++a) {
        const Axis axis = static_cast<Axis>(a);
        const float direction = bindings_.direction(axis, pressed);
        // At 120 per second, a look key held for a 1/60 s frame adds 2.
        frame[axis] = isLook(axis) ? direction * keyLookSpeed * deltaTime : direction;
    }
    frame[Axis::MouseX] += mouseDelta_.x * mouseSensitivity;
    frame[Axis::MouseY] += mouseDelta_.y * mouseSensitivity;
    mouseDelta_ = {0, 0};
}

void VirtualControls::setStick(Vec2 position) {
    held_[Axis::Horizontal] = std::clamp(position.x, -1.0f, 1.0f);
    held_[Axis::Vertical] = std::clamp(position.y, -1.0f, 1.0f);
}

void VirtualControls::press(KeyCode key) {
    held_.keys.set(key);
    tapped_.set(key);
}

void VirtualControls::release(KeyCode key) { held_.keys.set(key, false); }

void VirtualControls::releaseAll() {
    held_.clear();
    lookDelta_ = {0, 0};
}

void VirtualControls::poll(InputFrame& frame, float) {
    // Replaces the whole frame, so a held look axis repeats each poll with the drags added on top.
    frame = held_;
    frame.keys |= tapped_;
    tapped_.clear();
    frame[Axis::MouseX] += lookDelta_.x;
    frame[Axis::MouseY] += lookDelta_.y;
    lookDelta_ = {0, 0};
}

}  // namespace engine
