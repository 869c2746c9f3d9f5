/*
 * Holds the default table of actions and the lookups by name for buttons and actions. Each action
 * pairs a target, a virtual key or an axis direction, with the keys and pad buttons that hold it;
 * device sources later regroup this table for polling.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

// Both lookups convert between position and enumerator, so the order must match `GamepadButton`.
constexpr std::array<std::string_view, gamepadButtonCount> buttonNames = {
    "South", "East", "West", "North", "LeftShoulder", "RightShoulder", "Start", "Back", "LeftStick", "RightStick",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight", "LeftTrigger", "RightTrigger",
};

InputBindings standardBindings() {
    using B = GamepadButton;
    using K = KeyCode;
    // The virtual key is also the keyboard key bound to it, so by default Space produces Space.
    auto key = [](const char* action, K virtualKey, B button) {
        return ActionBinding{action, InputTarget::ofKey(virtualKey), {virtualKey}, {button}};
    };
    auto axis = [](const char* action, Axis a, float direction, std::vector<K> keys, std::vector<B> buttons) {
        return ActionBinding{action, InputTarget::ofAxis(a, direction), std::move(keys), std::move(buttons)};
    };
    InputBindings b;
    // One input may serve several actions: Space holds both jump and climb, and RightTrigger both
    // fire and climb.
    b.actions = {
        key("jump", K::Space, B::South),
        key("punch", K::Home, B::West),
        key("aim", K::End, B::LeftShoulder),
        key("beam", K::G, B::North),
        key("fire", K::R, B::RightTrigger),
        key("fly", K::F, B::East),
        key("sprint", K::LeftShift, B::RightShoulder),
        key("pause", K::Escape, B::Start),
        key("use", K::E, B::Back),
        axis("moveForward", Axis::Vertical, 1, {K::W, K::UpArrow}, {B::DPadUp}),
        axis("moveBack", Axis::Vertical, -1, {K::S, K::DownArrow}, {B::DPadDown}),
        axis("moveLeft", Axis::Horizontal, -1, {K::A, K::LeftArrow}, {B::DPadLeft}),
        axis("moveRight", Axis::Horizontal, 1, {K::D, K::RightArrow}, {B::DPadRight}),
        axis("lookLeft", Axis::MouseX, -1, {}, {}),
        axis("lookRight", Axis::MouseX, 1, {}, {}),
        axis("lookUp", Axis::MouseY, 1, {}, {}),
        axis("lookDown", Axis::MouseY, -1, {}, {}),
        axis("climb", Axis::Climb, 1, {K::Space}, {B::RightTrigger}),
        axis("descend", Axis::Climb, -1, {K::LeftControl}, {B::LeftTrigger}),
    };
    return b;
}

}  // namespace

std::string_view gamepadButtonName(GamepadButton button) { return buttonNames[static_cast<std::size_t>(button)]; }

std::optional<GamepadButton> gamepadButtonByName(std::string_view name) {
    const auto it = std::find(buttonNames.begin(), buttonNames.end(), name);
    if (it == buttonNames.end()) return std::nullopt;
    // The position is the enumerator: "West" is found at 2, which is `GamepadButton::West`.
    return static_cast<GamepadButton>(it - buttonNames.begin());
}

ActionBinding* InputBindings::find(std::string_view action) {
    auto it = std::find_if(actions.begin(), actions.end(), [&](const ActionBinding& a) { return a.action == action; });
    // The pointer leads into `actions`, so adding or removing actions can invalidate it.
    return it == actions.end() ? nullptr : &*it;
}

const ActionBinding* InputBindings::find(std::string_view action) const {
    // The cast only shares the search, which writes nothing, and the result goes out as const
    // again.
    return const_cast<InputBindings*>(this)->find(action);
}

const InputBindings& defaultInputBindings() {
    // Built on the first call and kept until the program ends, so the reference stays valid; a
    // caller wanting changes edits a copy.
    static const InputBindings bindings = standardBindings();
    return bindings;
}

}  // namespace engine
