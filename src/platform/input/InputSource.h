#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/input/KeyCode.h"

namespace engine {

// The virtual axes of the touch input: two movement axes, two look axes, and the climb in flight (+1 up,
// -1 down).
enum class Axis { Horizontal, Vertical, MouseX, MouseY, Climb };
inline constexpr std::size_t axisCount = 5;

// The axis named "Horizontal", "Vertical", "Mouse X", "Mouse Y" or "Climb"; throws std::invalid_argument for
// any other.
Axis axisByName(std::string_view name);

// What one source reports for one frame: a value per axis and the keys it holds.
struct InputFrame {
    std::array<float, axisCount> axes{};
    KeySet keys;

    float& operator[](Axis a) { return axes[static_cast<std::size_t>(a)]; }
    float operator[](Axis a) const { return axes[static_cast<std::size_t>(a)]; }
    void clear() {
        axes.fill(0.0f);
        keys.clear();
    }
};

// Where input comes from, so the game can show the controls of the device in use.
enum class InputDevice { KeyboardMouse, Touch, Gamepad };

// A producer of touch input: the keyboard and mouse, the on-screen controls, a gamepad. The touch input
// polls every source once per frame, at the start of the frame, with a cleared frame to fill in and the real
// time since the last poll (sources that look at a steady rate turn it into this frame's amount).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(InputFrame& frame, float deltaTime) = 0;
    virtual InputDevice device() const = 0;
};

}  // namespace engine
