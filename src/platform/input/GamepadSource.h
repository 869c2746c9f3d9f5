#pragma once
#include <array>
#include <cstddef>

#include "platform/input/InputSource.h"

namespace engine {

// A gamepad's sticks and the buttons the game uses, named by their place on the pad.
enum class GamepadStick { Left, Right };
enum class GamepadButton { South, East, West, North, LeftShoulder, RightShoulder, Start };
inline constexpr std::size_t gamepadButtonCount = 7;

// The virtual key a pad button stands for: South Space (jump), West Home (punch), North G (beam), East F (fly),
// the left shoulder End (aim), the right shoulder LeftShift (sprint), Start Escape.
KeyCode keyOfButton(GamepadButton button);

// A stick position with its dead zone taken out: within `deadZone` of the centre it reads zero, and beyond it
// the distance is rescaled so the edge of the dead zone reads 0 and full deflection 1, keeping the direction.
Vec2 applyDeadZone(Vec2 stick, float deadZone);

// One gamepad, fed by the window: the left stick makes the movement axes, the right stick the look axes
// (times `lookSpeed`, per frame), and the buttons hold their virtual keys. Stick y grows upwards.
class GamepadSource : public InputSource {
public:
    // Each axis in [-1, 1]; values beyond are clamped, non-finite ones read as centred.
    void setStick(GamepadStick stick, Vec2 position);
    void press(GamepadButton button);
    void release(GamepadButton button);
    // Centres the sticks and lets go of every button, as when the pad is unplugged.
    void reset();
    void poll(InputFrame& frame) override;

    float deadZone = 0.2f;
    float lookSpeed = 2.0f;

private:
    std::array<Vec2, 2> sticks_{};
    KeySet held_;
    KeySet tapped_;  // pressed since the last poll, so a press shorter than a frame still counts
};

}  // namespace engine
