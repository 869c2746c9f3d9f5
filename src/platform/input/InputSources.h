#pragma once
#include "platform/input/InputBindings.h"
#include "platform/input/InputSource.h"

namespace engine {

// Keyboard and mouse, fed by the window. The bindings' keys (and mouse buttons) make their virtual keys and
// axis directions; keys that no virtual key's binding names pass through as virtual keys of the same code,
// while a bound virtual key comes only from its binding (rebinding jump from Space to J takes it off Space).
// The movement axes read -1, 0 or 1. The mouse motion of the frame times `mouseSensitivity` makes the look
// axes (y grows upwards), and look keys add `keyLookSpeed` per second.
class KeyboardMouseSource : public InputSource {
public:
    KeyboardMouseSource() { setBindings(defaultInputBindings()); }
    void setBindings(const InputBindings& bindings);
    void press(KeyCode key);
    void release(KeyCode key);
    void releaseAll();
    void moveMouse(Vec2 delta) { mouseDelta_ += delta; }
    void poll(InputFrame& frame, float deltaTime) override;
    InputDevice device() const override { return InputDevice::KeyboardMouse; }

    float mouseSensitivity = 0.1f;
    float keyLookSpeed = 120.0f;

private:
    DeviceBindings<KeySet> bindings_;
    KeySet bound_;  // inputs and virtual keys of the key bindings: these do not pass through
    KeySet held_;
    KeySet tapped_;  // pressed since the last poll, so a press released within one frame still counts
    Vec2 mouseDelta_{0, 0};
};

// The on-screen controls: a stick for the movement axes, a look pad for the look axes and buttons for
// virtual keys. Tests drive the touch input through it too.
class VirtualControls : public InputSource {
public:
    // The stick's position, each axis in [-1, 1]; it holds until moved again.
    void setStick(Vec2 position);
    // Adds a drag of the look pad; the drags of a frame are summed and reported once.
    void dragLook(Vec2 delta) { lookDelta_ += delta; }
    // Holds an axis at a value until it is set again (the stick's axes, or a look axis as a steady value).
    void setAxis(Axis axis, float value) { held_[axis] = value; }
    void press(KeyCode key);
    void release(KeyCode key);
    void releaseAll();
    void poll(InputFrame& frame, float deltaTime) override;
    InputDevice device() const override { return InputDevice::Touch; }

private:
    InputFrame held_;
    KeySet tapped_;  // pressed since the last poll, so a tap shorter than a frame still counts
    Vec2 lookDelta_{0, 0};
};

}  // namespace engine
