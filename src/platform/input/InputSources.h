#pragma once
#include "platform/input/InputSource.h"

namespace engine {

// Keyboard and mouse, fed by the window: held keys pass through as virtual keys of the same code, WASD or
// the arrows make the movement axes, and the mouse motion of the frame times `mouseSensitivity` makes the
// look axes (y grows upwards).
class KeyboardMouseSource : public InputSource {
public:
    void press(KeyCode key);
    void release(KeyCode key);
    void moveMouse(Vec2 delta) { mouseDelta_ += delta; }
    void poll(InputFrame& frame) override;

    float mouseSensitivity = 0.1f;

private:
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
    void poll(InputFrame& frame) override;

private:
    InputFrame held_;
    KeySet tapped_;  // pressed since the last poll, so a tap shorter than a frame still counts
    Vec2 lookDelta_{0, 0};
};

}  // namespace engine
