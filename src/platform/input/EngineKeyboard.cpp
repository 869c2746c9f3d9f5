/*
 * Key events gather in `held_` and `tapped_` between frames, and `beginFrame` turns both into the
 * key states and movement that the getters read.
 */
#include "platform/input/EngineKeyboard.h"

#include <stdexcept>
#include <string>

namespace engine {

void EngineKeyboard::press(KeyCode key) {
    held_.set(key);
    tapped_.set(key);
}

void EngineKeyboard::release(KeyCode key) { held_.set(key, false); }

void EngineKeyboard::beginFrame(Engine&) {
    KeySet now = held_;
    now |= tapped_;
    // Cleared once merged, so a tap lasts one frame.
    tapped_.clear();
    keys_.latch(now);
    movement_ = keyboardMovement(now);
}

float EngineKeyboard::getAxisRaw(std::string_view name) const {
    const Axis axis = axisByName(name);
    if (axis == Axis::Horizontal) return movement_.x;
    if (axis == Axis::Vertical) return movement_.y;
    throw std::invalid_argument("the engine's keyboard has no axis '" + std::string(name) + "'");
}

}  // namespace engine
