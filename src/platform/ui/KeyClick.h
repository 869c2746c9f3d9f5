#pragma once
#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"

namespace engine {

template <class T>
class TypeBuilder;
class Button;
class TouchInput;

// Clicks the Button on its object when `key` of the touch input goes down, so an on-screen button has a key
// on the desktop. Like a pointer's click it does nothing while the button does not react, and nothing while
// the touch input is suspended.
class KeyClick : public Component {
public:
    KeyCode key = KeyCode::None;

    void awake() override;
    void update() override;

    static void describe(TypeBuilder<KeyClick>& t);

private:
    TouchInput* input_ = nullptr;
    Button* button_ = nullptr;
};

}  // namespace engine
