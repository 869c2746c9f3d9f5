#include "platform/input/InputSources.h"

#include <algorithm>

namespace engine {

void KeyboardMouseSource::press(KeyCode key) {
    held_.set(key);
    tapped_.set(key);
}

void KeyboardMouseSource::release(KeyCode key) { held_.set(key, false); }

void KeyboardMouseSource::poll(InputFrame& frame) {
    frame.keys = held_;
    frame.keys |= tapped_;
    tapped_.clear();
    const Vec2 move = keyboardMovement(frame.keys);
    frame[Axis::Horizontal] = move.x;
    frame[Axis::Vertical] = move.y;
    frame[Axis::MouseX] = mouseDelta_.x * mouseSensitivity;
    frame[Axis::MouseY] = mouseDelta_.y * mouseSensitivity;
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

void VirtualControls::poll(InputFrame& frame) {
    frame = held_;
    frame.keys |= tapped_;
    tapped_.clear();
    frame[Axis::MouseX] += lookDelta_.x;
    frame[Axis::MouseY] += lookDelta_.y;
    lookDelta_ = {0, 0};
}

}  // namespace engine
