#include "platform/input/GamepadSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clampedAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

KeyCode keyOfButton(GamepadButton button) {
    switch (button) {
        case GamepadButton::South: return KeyCode::Space;
        case GamepadButton::East: return KeyCode::F;
        case GamepadButton::West: return KeyCode::Home;
        case GamepadButton::North: return KeyCode::G;
        case GamepadButton::LeftShoulder: return KeyCode::End;
        case GamepadButton::RightShoulder: return KeyCode::LeftShift;
        case GamepadButton::Start: return KeyCode::Escape;
    }
    return KeyCode::None;
}

Vec2 applyDeadZone(Vec2 stick, float deadZone) {
    const float distance = glm::length(stick);
    if (distance <= deadZone || distance == 0) return {0, 0};
    const float rescaled = std::min((distance - deadZone) / (1 - deadZone), 1.0f);
    return stick * (rescaled / distance);
}

void GamepadSource::setStick(GamepadStick stick, Vec2 position) {
    sticks_[static_cast<std::size_t>(stick)] = {clampedAxis(position.x), clampedAxis(position.y)};
}

void GamepadSource::press(GamepadButton button) {
    held_.set(keyOfButton(button));
    tapped_.set(keyOfButton(button));
}

void GamepadSource::release(GamepadButton button) { held_.set(keyOfButton(button), false); }

void GamepadSource::reset() {
    sticks_ = {};
    held_.clear();
    tapped_.clear();
}

void GamepadSource::poll(InputFrame& frame) {
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const Vec2 move = applyDeadZone(sticks_[0], zone);
    const Vec2 look = applyDeadZone(sticks_[1], zone) * lookSpeed;
    frame[Axis::Horizontal] = move.x;
    frame[Axis::Vertical] = move.y;
    frame[Axis::MouseX] = look.x;
    frame[Axis::MouseY] = look.y;
    frame.keys = held_;
    frame.keys |= tapped_;
    tapped_.clear();
}

}  // namespace engine
