#pragma once
#include <array>

#include "platform/core/Math.h"
#include "platform/input/InputBindings.h"

namespace engine {
class GamepadSource;
class InputFeed;
}  // namespace engine

namespace app {

// The pilot's hands on the gamepad. Every press and stick move goes into the input feed, the way the window's
// events do, so a recording of the run holds the pilot's play and replays it without the pilot. A stick set
// where it already is and a button let go that the pilot does not hold change nothing and are not sent, which
// keeps recordings short.
class PilotPad {
public:
    PilotPad(engine::InputFeed& feed, const engine::GamepadSource& pad);
    void press(engine::GamepadButton button);
    void release(engine::GamepadButton button);
    void setStick(engine::GamepadStick stick, engine::Vec2 position);
    void reset();

    const float& deadZone;  // the pad's, as the controls set it

private:
    engine::InputFeed& feed_;
    std::array<engine::Vec2, 2> sticks_{};
    engine::GamepadButtons held_;
};

// The pilot's fingers on the keyboard, through the same feed.
class PilotKeys {
public:
    explicit PilotKeys(engine::InputFeed& feed) : feed_(feed) {}
    void press(engine::KeyCode key);
    void release(engine::KeyCode key);

private:
    engine::InputFeed& feed_;
};

}  // namespace app
