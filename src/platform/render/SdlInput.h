#pragma once
#include <array>
#include <optional>

#include "platform/input/InputBindings.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/PointerEvents.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Engine;
class OverlayMenu;
class Window;

// The key code of an SDL key (an SDL_Keycode), or KeyCode::None for a key the game does not use.
KeyCode keyCodeFromSdl(int sdlKey);
// The SDL key of one of the game's keys; SDLK_UNKNOWN (0) for the mouse buttons and KeyCode::None.
int sdlKeyFromKeyCode(KeyCode key);
// Mouse0, Mouse1 and Mouse2 for SDL's left, right and middle buttons; KeyCode::None for others.
KeyCode mouseButtonFromSdl(int sdlButton);
// The pad button of an SDL game controller button, or nothing for one the game does not use.
std::optional<GamepadButton> gamepadButtonFromSdl(int sdlButton);

// Feeds the window's events to the engine's input: keys and mouse buttons to the keyboard-and-mouse source
// and the engine's keyboard, mouse motion to the look axes while the right button is held (the pointer is
// captured for that time), one game controller to the gamepad source (its triggers as buttons past half way),
// and the left mouse button and every finger to the UI's pointers (the PointerDispatcher system). SDL's mouse events made up from touches
// are dropped, since the fingers arrive themselves. While `menu` is open, key, mouse-button and pad-button
// presses go to it instead. The systems it feeds are looked up once; missing ones are skipped.
class SdlInput {
public:
    SdlInput(Engine& engine, Window& window, OverlayMenu* menu = nullptr);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& e);
    // Lets go of every key, pad button and pointer, as when the menu takes the input over.
    void releaseAll();
    // What the events become on their way to the engine's input (recorders watch it).
    InputFeed& feed() { return feed_; }

private:
    void handleMenu(const SDL_Event& e);
    void key(KeyCode key, bool down);
    void padButton(GamepadButton button, bool down);
    void mouseButton(const SDL_Event& e);
    void pointer(InputEvent::Kind kind, PointerId id, Vec2 point);
    void finger(const SDL_Event& e);
    Vec2 fromWindow(int x, int y) const;
    void openController(int deviceIndex);
    void controllerRemoved(int instanceId);
    void axisMoved(const SDL_Event& e);

    Engine& engine_;
    Window& window_;
    OverlayMenu* menu_;
    InputFeed feed_;
    bool hasGamepad_ = false;
    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    bool controllersUp_ = false;
    std::array<bool, 2> triggersHeld_{};  // left, right
};

}  // namespace engine
