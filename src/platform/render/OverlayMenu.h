#pragma once
// A menu the frame loop shows over the game (the desktop's options), opened and closed by F1. While it is open
// the game stands still and the keyboard, the mouse buttons and the pad's buttons go to the menu alone.
#include <string>

#include "platform/input/InputBindings.h"

namespace engine {

class OverlayMenu {
public:
    virtual ~OverlayMenu() = default;
    virtual bool isOpen() const = 0;
    virtual void setOpen(bool open) = 0;
    // A key or mouse button went down.
    virtual void keyPressed(KeyCode key) = 0;
    virtual void buttonPressed(GamepadButton button) = 0;
    // What the menu shows: lines of text.
    virtual std::string text() const = 0;
};

}  // namespace engine
