#include "platform/input/KeyCode.h"

#include <algorithm>

namespace engine {

namespace {
float keyPair(const KeySet& held, KeyCode negative, KeyCode positive) {
    return (held.has(positive) ? 1.0f : 0.0f) - (held.has(negative) ? 1.0f : 0.0f);
}
}  // namespace

Vec2 keyboardMovement(const KeySet& held) {
    const float x = std::clamp(keyPair(held, KeyCode::A, KeyCode::D) + keyPair(held, KeyCode::LeftArrow, KeyCode::RightArrow), -1.0f, 1.0f);
    const float y = std::clamp(keyPair(held, KeyCode::S, KeyCode::W) + keyPair(held, KeyCode::DownArrow, KeyCode::UpArrow), -1.0f, 1.0f);
    return {x, y};
}

}  // namespace engine
