#pragma once
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/InputSource.h"

namespace engine {

// The engine's own keyboard, apart from the touch input's virtual keys: raw key codes fed by the window,
// with edges latched at the start of each frame. A press released within one frame still reads as held for
// that frame.
class EngineKeyboard : public EngineSystem {
public:
    void press(KeyCode key);
    void release(KeyCode key);
    void releaseAll() { held_.clear(); }

    bool getKey(KeyCode key) const { return keys_.held(key); }
    bool getKeyDown(KeyCode key) const { return keys_.wentDown(key); }
    bool getKeyUp(KeyCode key) const { return keys_.wentUp(key); }
    // The raw movement axes of the keys ("Horizontal": A/D or Left/Right, "Vertical": S/W or Down/Up), each
    // -1, 0 or 1; another name throws std::invalid_argument.
    float getAxisRaw(std::string_view name) const;

    void beginFrame(Engine& engine) override;

private:
    KeySet held_;
    KeySet tapped_;
    KeyStates keys_;
    Vec2 movement_{0, 0};
};

}  // namespace engine
