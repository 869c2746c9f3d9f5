#pragma once
#include <array>

#include "platform/input/InputBindings.h"
#include "platform/input/InputSource.h"

namespace engine {

// A stick position with its dead zone taken out: within `deadZone` of the centre it reads zero, and beyond it
// the distance is rescaled so the edge of the dead zone reads 0 and full deflection 1, keeping the direction.
Vec2 applyDeadZone(Vec2 stick, float deadZone);

// One gamepad, fed by the window. The bindings' moving stick makes the movement axes and the other stick the
// look axes, `lookSpeed` per second at full deflection (so this frame's look is that times the frame's real
// time); both go through the dead zone. The bindings' pad buttons hold their virtual keys, and buttons bound to
// axis directions add a full deflection (movement) or `lookSpeed` per second (look). Stick y grows upwards.
class GamepadSource : public InputSource {
public:
    GamepadSource() { setBindings(defaultInputBindings()); }
    void setBindings(const InputBindings& bindings);
    // Each axis in [-1, 1]; values beyond are clamped, non-finite ones read as centred.
    void setStick(GamepadStick stick, Vec2 position);
    void press(GamepadButton button);
    void release(GamepadButton button);
    // Centres the sticks and lets go of every button, as when the pad is unplugged.
    void reset();
    void poll(InputFrame& frame, float deltaTime) override;
    InputDevice device() const override { return InputDevice::Gamepad; }
    // What the last poll saw, for readers beside the touch input (the menus): the buttons held or tapped
    // since the poll before, and the moving stick with the dead zone taken out.
    const GamepadButtons& polledButtons() const { return polledButtons_; }
    Vec2 polledMoveStick() const { return polledMoveStick_; }

    float deadZone = 0.2f;
    float lookSpeed = 120.0f;

private:
    DeviceBindings<GamepadButtons> bindings_;
    GamepadStick moveStick_ = GamepadStick::Left;
    std::array<Vec2, 2> sticks_{};
    GamepadButtons held_;
    GamepadButtons tapped_;  // pressed since the last poll, so a press shorter than a frame still counts
    GamepadButtons polledButtons_;
    Vec2 polledMoveStick_{0, 0};
};

}  // namespace engine
