#pragma once
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"

namespace engine {

// A gamepad's sticks and buttons, named by their place on the pad. The triggers count as buttons once pressed
// past half way.
enum class GamepadStick { Left, Right };
enum class GamepadButton {
    South, East, West, North, LeftShoulder, RightShoulder, Start, Back, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight, LeftTrigger, RightTrigger,
};
inline constexpr std::size_t gamepadButtonCount = 16;

// "South", "LeftShoulder", "DPadUp", ...: the enumerator's own name.
std::string_view gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonByName(std::string_view name);

// What an action makes: a virtual key, or one direction of a virtual axis.
struct InputTarget {
    KeyCode key = KeyCode::None;  // None: the axis direction below
    Axis axis = Axis::Horizontal;
    float direction = 0;  // +1 or -1 along `axis`

    static InputTarget ofKey(KeyCode key) { return {key, Axis::Horizontal, 0}; }
    static InputTarget ofAxis(Axis axis, float direction) { return {KeyCode::None, axis, direction}; }
    bool isKey() const { return key != KeyCode::None; }
    bool operator==(const InputTarget&) const = default;
};

// One action of the controls and what makes it: keyboard keys and mouse buttons, and pad buttons. Any one of
// them held holds the action.
struct ActionBinding {
    std::string action;  // the name the configuration and the options menu use, such as "jump"
    InputTarget target;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> buttons;
    bool operator==(const ActionBinding&) const = default;
};

// Every action of the controls, and which pad stick moves (the other one looks).
struct InputBindings {
    std::vector<ActionBinding> actions;
    GamepadStick moveStick = GamepadStick::Left;

    ActionBinding* find(std::string_view action);
    const ActionBinding* find(std::string_view action) const;
    bool operator==(const InputBindings&) const = default;
};

// The standard controls of the touch input's keys and axes:
//   jump Space / South, punch Home / West, aim End / LeftShoulder, beam G / North, fire R / RightTrigger
//   (the on-screen Fire button's key, which works while aiming), fly F / East,
//   sprint LeftShift / RightShoulder, pause Escape / Start, use E / Back (getting into and out of the car and
//   the bike, the hold and tap buttons of the interactions),
//   moveForward W or UpArrow / DPadUp, moveBack S or DownArrow / DPadDown, moveLeft A or LeftArrow / DPadLeft,
//   moveRight D or RightArrow / DPadRight, lookLeft, lookRight, lookUp, lookDown (unbound; the mouse and the
//   right stick look), climb Space / RightTrigger and descend LeftControl / LeftTrigger (in flight, where Space
//   makes no jump).
const InputBindings& defaultInputBindings();

using GamepadButtons = std::bitset<gamepadButtonCount>;

// One device's part of the bindings, laid out for polling: for each virtual key and each axis direction, the
// set of that device's inputs (a KeySet of keys and mouse buttons, or GamepadButtons) that holds it.
template <class InputSet>
class DeviceBindings {
public:
    // `inputsOf` gives the device's inputs of an action.
    template <class InputsOf>
    void assign(const InputBindings& bindings, InputsOf inputsOf) {
        keys_.clear();
        axes_ = {};
        for (const ActionBinding& a : bindings.actions) {
            const InputSet inputs = inputsOf(a);
            if (a.target.isKey())
                keys_.push_back({a.target.key, inputs});
            else
                axes_[static_cast<std::size_t>(a.target.axis)][a.target.direction > 0 ? 1 : 0] |= inputs;
        }
    }
    // Sets the virtual keys that `held` holds.
    void holdKeys(const InputSet& held, KeySet& out) const {
        for (const Key& k : keys_)
            if (intersect(held, k.inputs)) out.set(k.key);
    }
    // -1, 0 or 1: the direction of `axis` that `held` holds.
    float direction(Axis axis, const InputSet& held) const {
        const auto& [negative, positive] = axes_[static_cast<std::size_t>(axis)];
        return (intersect(held, positive) ? 1.0f : 0.0f) - (intersect(held, negative) ? 1.0f : 0.0f);
    }

private:
    struct Key {
        KeyCode key;
        InputSet inputs;
    };
    static bool intersect(const KeySet& a, const KeySet& b) { return a.intersects(b); }
    static bool intersect(const GamepadButtons& a, const GamepadButtons& b) { return (a & b).any(); }

    std::vector<Key> keys_;
    std::array<std::array<InputSet, 2>, axisCount> axes_{};  // [axis][negative, positive]
};

}  // namespace engine
