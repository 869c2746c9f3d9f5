/*
 * Turns the "controls" JSON object into a ControlsConfig and back, and hands the result to the
 * engine's input. Reading overlays the object on a config that already holds values, so a missing
 * or rejected entry leaves its old value in place and the rest is still read. Key and button names
 * are resolved through the engine's lookups, and a rejected value is passed to the caller's report
 * callback. Writing uses the same key names that reading accepts. Applying is a separate step, so
 * a config changed by reading has no effect on input until it is applied.
 */
#include "app/Controls.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"

namespace app {

namespace {

using engine::GamepadButton;
using engine::KeyCode;

// The names of a string or a list of strings; nothing when the value is neither or a name is unknown.
template <class T, class ByName>
std::optional<std::vector<T>> namesOf(const nlohmann::json& value, ByName byName, std::string& bad) {
    // Filled locally and returned only when the whole list resolves, so one bad name rejects the
    // list: ["W", "Bogus"] yields nothing and sets `bad` to "Bogus", quotes included. An empty
    // list succeeds with an empty vector, which is how an action is unbound.
    std::vector<T> out;
    const nlohmann::json list = value.is_string() ? nlohmann::json::array({value}) : value;
    if (!list.is_array()) {
        bad = value.dump();
        return std::nullopt;
    }
    for (const auto& item : list) {
        const auto found = item.is_string() ? byName(item.get<std::string>()) : std::nullopt;
        if (!found) {
            bad = item.dump();
            return std::nullopt;
        }
        out.push_back(*found);
    }
    return out;
}

template <class T>
std::string joined(const std::vector<T>& items, std::string (*name)(T)) {
    if (items.empty()) return "nothing";
    std::string out;
    for (const T& item : items) out += (out.empty() ? "" : ", ") + name(item);
    return out;
}

std::optional<KeyCode> boundKey(std::string_view name) {
    const auto key = engine::keyCodeByName(name);
    // A name that resolves to KeyCode::None counts as unknown, so None never ends up among an
    // action's keys.
    return key == KeyCode::None ? std::nullopt : key;
}

std::string buttonName(GamepadButton b) { return std::string(engine::gamepadButtonName(b)); }

void readBindings(const nlohmann::json& object, const std::string& prefix, bool keyboard, ControlsConfig& controls,
                  const ProblemReport& problem) {
    for (const auto& [action, value] : object.items()) {
        const std::string key = prefix + action;
        // The stick is one setting and not a list of buttons, so it is taken before the action
        // lookup. Under "keyboard" the name goes through that lookup like any other.
        if (!keyboard && action == "moveStick") {
            if (value == "Left" || value == "Right")
                controls.bindings.moveStick = value == "Left" ? engine::GamepadStick::Left : engine::GamepadStick::Right;
            else
                problem(key, "expected \"Left\" or \"Right\", got " + value.dump());
            continue;
        }
        engine::ActionBinding* binding = controls.bindings.find(action);
        if (!binding) {
            problem(key, "unknown action, ignored");
            continue;
        }
        std::string bad;
        if (keyboard) {
            // A good list replaces the old keys instead of adding to them. Nothing here checks
            // whether another action already uses the same key.
            if (auto keys = namesOf<KeyCode>(value, boundKey, bad))
                binding->keys = *keys;
            else
                problem(key, "unknown key " + bad + "; keeping " + joined(binding->keys, engine::keyName));
        } else if (auto buttons = namesOf<GamepadButton>(value, engine::gamepadButtonByName, bad)) {
            binding->buttons = *buttons;
        } else {
            problem(key, "unknown pad button " + bad + "; keeping " + joined(binding->buttons, buttonName));
        }
    }
}

void readBool(const nlohmann::json& object, const char* name, bool& out, const ProblemReport& problem) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (it->is_boolean())
        out = it->get<bool>();
    else
        problem(std::string("controls.") + name,
                "expected true or false, got " + it->dump() + "; using " + (out ? "true" : "false"));
}

}  // namespace

void readControls(const nlohmann::json& object, ControlsConfig& controls, const ProblemReport& problem) {
    for (const auto& [key, value] : object.items()) {
        if (key == "cameraSensitivity") {
            // NAN stands for a value that is not a number, so the single range test below rejects
            // it too. Comparing as float matters at the lower limit: 0.1 read as a double is
            // slightly less than 0.1f, but converted to float it is equal and accepted.
            const float v = value.is_number() ? value.get<float>() : NAN;
            if (std::isfinite(v) && v >= minSensitivity && v <= maxSensitivity)
                controls.look.sensitivity = v;
            else
                problem("controls.cameraSensitivity", "expected a number from 0.1 to 10, got " + value.dump() + "; using " +
                                                          nlohmann::json(controls.look.sensitivity).dump());
        } else if (key == "keyboard" || key == "gamepad") {
            if (value.is_object())
                readBindings(value, "controls." + key + ".", key == "keyboard", controls, problem);
            else
                problem("controls." + key, "expected an object of actions, got " + value.dump());
        } else if (key != "invertX" && key != "invertY") {
            problem("controls." + key, "unknown key, ignored");
        }
    }
    readBool(object, "invertX", controls.look.invertX, problem);
    readBool(object, "invertY", controls.look.invertY, problem);
}

nlohmann::json controlsToJson(const ControlsConfig& controls) {
    nlohmann::json keyboard = nlohmann::json::object(), gamepad = nlohmann::json::object();
    gamepad["moveStick"] = controls.bindings.moveStick == engine::GamepadStick::Left ? "Left" : "Right";
    for (const engine::ActionBinding& a : controls.bindings.actions) {
        nlohmann::json keys = nlohmann::json::array(), buttons = nlohmann::json::array();
        for (KeyCode k : a.keys) keys.push_back(engine::keyName(k));
        for (GamepadButton b : a.buttons) buttons.push_back(engine::gamepadButtonName(b));
        keyboard[a.action] = keys;
        gamepad[a.action] = buttons;
    }
    // Each inner pair starts with a string, so the JSON library builds an object from this list
    // and not an array of arrays.
    return {{"cameraSensitivity", controls.look.sensitivity},
            {"invertX", controls.look.invertX},
            {"invertY", controls.look.invertY},
            {"keyboard", keyboard},
            {"gamepad", gamepad}};
}

void applyControls(engine::Engine& engine, const ControlsConfig& controls) {
    auto* input = engine.system<engine::TouchInput>();
    // Look options and bindings both go through this one system, so without it neither is applied.
    if (!input) return;
    input->setLook(controls.look);
    input->setBindings(controls.bindings);
}

// Each capital after the first character starts a new lower-case word: "moveForward" becomes
// "Move", then " f", then "orward". A run of capitals is split letter by letter, so "openHUD"
// gives "Open h u d".
std::string actionLabel(const std::string& action) {
    std::string label;
    for (char c : action) {
        if (label.empty())
            label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (std::isupper(static_cast<unsigned char>(c)))
            label += std::string(" ") + static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else
            label += c;
    }
    return label;
}

}  // namespace app
