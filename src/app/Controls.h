#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input/InputBindings.h"
#include "platform/input/TouchInput.h"

namespace engine {
class Engine;
}

namespace app {

// The player's controls on this desktop: what every action is bound to, and how the view turns.
struct ControlsConfig {
    engine::InputBindings bindings = engine::defaultInputBindings();
    engine::LookOptions look;
    bool operator==(const ControlsConfig&) const = default;
};

inline constexpr float minSensitivity = 0.1f;
inline constexpr float maxSensitivity = 10.0f;

// Reports a problem with one key of the configuration ("controls.keyboard.jump") and what it means.
using ProblemReport = std::function<void(const std::string& key, const std::string& message)>;

// Reads a "controls" object over `controls`, key by key:
//   {"cameraSensitivity": 1.0, "invertX": false, "invertY": false,
//    "keyboard": {"jump": "Space", "moveForward": ["W", "UpArrow"], "aim": [], ...},
//    "gamepad": {"moveStick": "Left", "jump": "South", ...}}
// Keys are named as KeyCode names ("Space", "LeftShift", "A", "Alpha1", "F5", "Mouse0"), pad buttons by their
// place ("South", "LeftShoulder", "DPadUp", "LeftTrigger"); an empty list unbinds. Every problem goes to
// `problem`, naming the key, and that key keeps what it had.
void readControls(const nlohmann::json& object, ControlsConfig& controls, const ProblemReport& problem);
// The "controls" object of the configuration file, every action listed.
nlohmann::json controlsToJson(const ControlsConfig& controls);

// Puts the controls into the engine's input: the bindings into its keyboard-and-mouse and gamepad sources,
// the look options into the touch input. Missing systems or sources are skipped.
void applyControls(engine::Engine& engine, const ControlsConfig& controls);

// "moveForward" as "Move forward", for the options menu.
std::string actionLabel(const std::string& action);

}  // namespace app
