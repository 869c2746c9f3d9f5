/*
 * Turns key and pad presses into edits of the controls and shows the menu as plain text. A press
 * moves the chosen row, changes its setting or, once an action row has been activated, becomes
 * that action's new binding. Edits go through changeSettings, which makes them in both the running
 * and the saved controls, hands the running ones to the callback and writes the saved
 * configuration. Rows are plain numbers: the fixed settings, then one per action in the order of
 * the running bindings, then the reset.
 */
#include "app/ControlsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace app {

namespace {

using engine::GamepadButton;
using engine::KeyCode;

constexpr float sensitivityStepsPerUnit = 10;

// The member pointer picks which list to clear, keys or buttons, so binding a key leaves the pad
// buttons alone.
template <class T>
void takeFromEveryAction(engine::InputBindings& bindings, std::vector<T> engine::ActionBinding::*inputs, T input) {
    for (engine::ActionBinding& a : bindings.actions) std::erase(a.*inputs, input);
}

std::string onOff(bool on) { return on ? "on" : "off"; }

template <class T, class Name>
std::string listed(const std::vector<T>& items, Name name) {
    if (items.empty()) return "-";
    std::string out;
    for (const T& item : items) out += (out.empty() ? "" : " or ") + std::string(name(item));
    return out;
}

}  // namespace

ControlsMenu::ControlsMenu(DesktopConfig saved, ControlsConfig running, std::filesystem::path file, Apply apply,
                           std::ostream& err)
    : saved_(std::move(saved)), running_(std::move(running)), file_(std::move(file)), apply_(std::move(apply)), err_(err) {}

// With 3 actions this is 4 + 3 + 1 = 8: rows 0 to 3 are settings, 4 to 6 actions and 7 the reset.
int ControlsMenu::rowCount() const { return FirstAction + static_cast<int>(running_.bindings.actions.size()) + 1; }

void ControlsMenu::setOpen(bool open) {
    open_ = open;
    // A wait for a binding must not outlive the menu, or the first press after reopening would be
    // bound. The chosen row is kept.
    capturing_ = false;
    status_.clear();
}

void ControlsMenu::keyPressed(KeyCode key) {
    if (capturing_) {
        // Cleared before Escape is looked at, so cancelling ends the wait too and changes nothing.
        capturing_ = false;
        if (key == KeyCode::Escape) return;
        const std::string& action = running_.bindings.actions[static_cast<std::size_t>(row_ - FirstAction)].action;
        change([&](ControlsConfig& c) {
            // Taken away first, then given: the other way round would erase the new binding as
            // well. The new key replaces the action's whole list.
            takeFromEveryAction(c.bindings, &engine::ActionBinding::keys, key);
            c.bindings.find(action)->keys = {key};
        });
        return;
    }
    switch (key) {
        case KeyCode::UpArrow: choose(-1); break;
        case KeyCode::DownArrow: choose(1); break;
        case KeyCode::LeftArrow: adjust(-1); break;
        case KeyCode::RightArrow: adjust(1); break;
        case KeyCode::Return: activate(); break;
        case KeyCode::Escape: setOpen(false); break;
        default: break;
    }
}

void ControlsMenu::buttonPressed(GamepadButton button) {
    if (capturing_) {
        // No button cancels here: East, which otherwise closes the menu, is bound like the rest.
        capturing_ = false;
        const std::string& action = running_.bindings.actions[static_cast<std::size_t>(row_ - FirstAction)].action;
        change([&](ControlsConfig& c) {
            takeFromEveryAction(c.bindings, &engine::ActionBinding::buttons, button);
            c.bindings.find(action)->buttons = {button};
        });
        return;
    }
    switch (button) {
        case GamepadButton::DPadUp: choose(-1); break;
        case GamepadButton::DPadDown: choose(1); break;
        case GamepadButton::DPadLeft: adjust(-1); break;
        case GamepadButton::DPadRight: adjust(1); break;
        case GamepadButton::South: activate(); break;
        case GamepadButton::East: setOpen(false); break;
        default: break;
    }
}

void ControlsMenu::choose(int step) {
    // Adding the count keeps the sum from going negative: with 8 rows, Up from row 0 gives (0 - 1
    // + 8) % 8 = 7.
    row_ = (row_ + step + rowCount()) % rowCount();
    status_.clear();
}

void ControlsMenu::adjust(int step) {
    // A sensitivity of 1.26 rounds to 13 steps, so one press right gives 14 steps, or 1.4, before
    // the limits are applied.
    if (row_ == Sensitivity) {
        // Whole steps of 0.1, so repeated presses land on round values.
        const float steps = std::round(running_.look.sensitivity * sensitivityStepsPerUnit) + static_cast<float>(step);
        const float value = std::clamp(steps / sensitivityStepsPerUnit, minSensitivity, maxSensitivity);
        change([&](ControlsConfig& c) { c.look.sensitivity = value; });
    } else if (row_ < FirstAction) {
        // Both directions flip a toggle. Action rows and the reset are left out, so a sideways
        // press cannot start a rebind or wipe the controls.
        activate();
    }
}

void ControlsMenu::activate() {
    switch (row_) {
        case Sensitivity: break;
        case InvertX: {
            // Worked out before the edit, which runs on two configurations: flipping inside it
            // would leave them different if they differed before.
            const bool on = !running_.look.invertX;
            change([&](ControlsConfig& c) { c.look.invertX = on; });
            break;
        }
        case InvertY: {
            const bool on = !running_.look.invertY;
            change([&](ControlsConfig& c) { c.look.invertY = on; });
            break;
        }
        case MoveStick: {
            const auto stick = running_.bindings.moveStick == engine::GamepadStick::Left ? engine::GamepadStick::Right
                                                                                          : engine::GamepadStick::Left;
            change([&](ControlsConfig& c) { c.bindings.moveStick = stick; });
            break;
        }
        default:
            if (row_ == resetRow()) {
                change([](ControlsConfig& c) { c = ControlsConfig(); });
            } else {
                capturing_ = true;
                status_.clear();
            }
    }
}

void ControlsMenu::changeSettings(const std::function<void(DesktopConfig&)>& editSaved,
                                  const std::function<void(ControlsConfig&)>& editControls) {
    if (editSaved) editSaved(saved_);
    if (editControls) {
        editControls(running_);
        editControls(saved_.controls);
        // Applied before saving, so the change takes effect in this run even when the file cannot
        // be written.
        if (apply_) apply_(running_);
    }
    if (file_.empty()) {
        status_ = "Not saved: there is no configuration folder (set HOME or XDG_CONFIG_HOME).";
        return;
    }
    // Collected here so that a failure reaches both the menu's status and the error stream; after
    // a successful save it is empty.
    std::ostringstream problem;
    status_ = saveDesktopConfig(file_, saved_, problem) ? "Saved to " + file_.string() : problem.str();
    err_ << problem.str();
}

std::string ControlsMenu::rowText(int row) const {
    if (row == Sensitivity) {
        char value[16];
        std::snprintf(value, sizeof value, "%.1f", running_.look.sensitivity);
        return std::string("Camera sensitivity: ") + value;
    }
    if (row == InvertX) return "Invert X: " + onOff(running_.look.invertX);
    if (row == InvertY) return "Invert Y: " + onOff(running_.look.invertY);
    if (row == MoveStick)
        return std::string("Pad stick that moves: ") +
               (running_.bindings.moveStick == engine::GamepadStick::Left ? "left" : "right");
    // Must come before the lookup below: the reset row lies one past the last action.
    if (row == resetRow()) return "Reset to the standard controls";
    const engine::ActionBinding& a = running_.bindings.actions[static_cast<std::size_t>(row - FirstAction)];
    return actionLabel(a.action) + ": " + listed(a.keys, engine::keyName) + "  |  pad: " +
           listed(a.buttons, engine::gamepadButtonName);
}

std::string ControlsMenu::text() const {
    std::string out = "CONTROLS (F1 or Escape closes)\n"
                      "Up/Down choose, Left/Right change, Return rebinds: then press a key, a mouse button\n"
                      "or a pad button (Escape cancels)\n\n";
    for (int row = 0; row < rowCount(); ++row) out += (row == row_ ? "> " : "   ") + rowText(row) + "\n";
    out += "\n";
    if (capturing_)
        out += "Press a key, a mouse button or a pad button for " +
               actionLabel(running_.bindings.actions[static_cast<std::size_t>(row_ - FirstAction)].action);
    else
        out += status_;
    return out;
}

}  // namespace app
