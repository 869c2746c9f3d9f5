#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/DesktopConfig.h"
#include "platform/render/OverlayMenu.h"

namespace app {

// The window's controls menu (F1): camera sensitivity, invert X and Y, the pad's moving stick, each action's
// keys and pad buttons, and a reset to the standard controls. Up and Down (or the pad's D-pad) choose a row,
// Left and Right change a setting, Return (or South) changes a toggle, resets, or waits for the next key,
// mouse button or pad button to bind to the row's action (Escape cancels); a key or button bound there is
// taken from every other action. Escape (or East) closes the menu.
//
// Every change applies at once and is saved to the configuration file. What is saved is the file's own
// configuration with the change made to it: a setting the command line gave for this run stays unsaved unless
// it is changed here.
class ControlsMenu : public engine::OverlayMenu {
public:
    using Apply = std::function<void(const ControlsConfig&)>;
    // `saved` as read from `file`; `running` the controls of this run (the file's with the command line's).
    ControlsMenu(DesktopConfig saved, ControlsConfig running, std::filesystem::path file, Apply apply,
                 std::ostream& err);

    bool isOpen() const override { return open_; }
    void setOpen(bool open) override;
    void keyPressed(engine::KeyCode key) override;
    void buttonPressed(engine::GamepadButton button) override;
    std::string text() const override;

    // A change the options screen makes: `editSaved` to the file's other settings (display, subtitles) and
    // `editControls` (when given) to the controls, both running and saved; then applied and saved like any
    // change made here.
    void changeSettings(const std::function<void(DesktopConfig&)>& editSaved,
                        const std::function<void(ControlsConfig&)>& editControls);

    const DesktopConfig& saved() const { return saved_; }
    const ControlsConfig& running() const { return running_; }

private:
    enum Row { Sensitivity, InvertX, InvertY, MoveStick, FirstAction };
    int rowCount() const;
    int resetRow() const { return rowCount() - 1; }
    void choose(int step);
    void adjust(int step);
    void activate();
    void change(const std::function<void(ControlsConfig&)>& edit) { changeSettings({}, edit); }
    std::string rowText(int row) const;

    DesktopConfig saved_;
    ControlsConfig running_;
    std::filesystem::path file_;
    Apply apply_;
    std::ostream& err_;
    bool open_ = false;
    bool capturing_ = false;
    int row_ = 0;
    std::string status_;
};

}  // namespace app
