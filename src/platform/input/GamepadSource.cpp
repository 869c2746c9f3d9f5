/*
 * Stick positions and button events are stored as they arrive, and `poll` turns them into one
 * frame of axes and virtual keys through the bindings. The bindings decide which stick moves and
 * which buttons hold what, and the constructor sets the defaults so that polling works from the
 * start.
 */
#include "platform/input/GamepadSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clampedAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
std::size_t bit(GamepadButton button) { return static_cast<std::size_t>(button); }
}  // namespace

Vec2 applyDeadZone(Vec2 stick, float deadZone) {
    const float distance = glm::length(stick);
    // The zero test matters when `deadZone` is 0, where a centred stick would otherwise divide by
    // zero below.
    if (distance <= deadZone || distance == 0) return {0, 0};
    // With a dead zone of 0.2, a stick at 0.6 reads 0.4 / 0.8 = 0.5. The cap holds corners, whose
    // length exceeds 1, to full deflection.
    const float rescaled = std::min((distance - deadZone) / (1 - deadZone), 1.0f);
    return stick * (rescaled / distance);
}

void GamepadSource::setBindings(const InputBindings& bindings) {
    bindings_.assign(bindings, [](const ActionBinding& a) {
        GamepadButtons inputs;
        for (GamepadButton b : a.buttons) inputs.set(bit(b));
        return inputs;
    });
    moveStick_ = bindings.moveStick;
}

void GamepadSource::setStick(GamepadStick stick, Vec2 position) {
    sticks_[static_cast<std::size_t>(stick)] = {clampedAxis(position.x), clampedAxis(position.y)};
}

void GamepadSource::press(GamepadButton button) {
    held_.set(bit(button));
    tapped_.set(bit(button));
}

void GamepadSource::release(GamepadButton button) { held_.reset(bit(button)); }

void GamepadSource::reset() {
    sticks_ = {};
    held_.reset();
    tapped_.reset();
    polledButtons_.reset();
    polledMoveStick_ = {0, 0};
}

void GamepadSource::poll(InputFrame& frame, float deltaTime) {
    const GamepadButtons pressed = held_ | tapped_;
    tapped_.reset();
    // Stopping at 0.99 keeps the divisor `1 - deadZone` above zero.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const std::size_t moving = static_cast<std::size_t>(moveStick_);
    const Vec2 move = applyDeadZone(sticks_[moving], zone);
    // With two sticks, `1 - moving` is the index of the other.
    const Vec2 look = applyDeadZone(sticks_[1 - moving], zone);
    polledButtons_ = pressed;
    polledMoveStick_ = move;
    const float lookStep = lookSpeed * deltaTime;
    auto direction = [&](Axis axis) { return bindings_.direction(axis, pressed); };
    frame[Axis::Horizontal] = std::clamp(move.x + direction(Axis::Horizontal), -1.0f, 1.0f);
    frame[Axis::Vertical] = std::clamp(move.y + direction(Axis::Vertical), -1.0f, 1.0f);
    // Clamped before scaling, so stick and buttons together turn no faster than either alone: at
    // 120 per second, a 0.02 second frame gives at most 2.4.
    frame[Axis::MouseX] = std::clamp(look.x + direction(Axis::MouseX), -1.0f, 1.0f) * lookStep;
    frame[Axis::MouseY] = std::clamp(look.y + direction(Axis::MouseY), -1.0f, 1.0f) * lookStep;
    frame[Axis::Climb] = direction(Axis::Climb);
    bindings_.holdKeys(pressed, frame.keys);
}

}  // namespace engine
