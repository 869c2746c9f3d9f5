#pragma once
#include "platform/input/KeyCode.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Engine;
class EngineKeyboard;
class GamepadSource;
class KeyboardMouseSource;
class Window;

// The key code of an SDL key (an SDL_Keycode), or KeyCode::None for a key the game does not use.
KeyCode keyCodeFromSdl(int sdlKey);
// Mouse0, Mouse1 and Mouse2 for SDL's left, right and middle buttons; KeyCode::None for others.
KeyCode mouseButtonFromSdl(int sdlButton);

// Feeds the window's events to the engine's input: keys and mouse buttons to the keyboard-and-mouse source
// and the engine's keyboard, mouse motion to the look axes while the right button is held (the pointer is
// captured for that time), one game controller to the gamepad source, and left-button releases over the UI
// to the button under the pointer. The systems it feeds are looked up once; missing ones are skipped.
class SdlInput {
public:
    SdlInput(Engine& engine, Window& window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& e);

private:
    void key(KeyCode key, bool down);
    void clickUi(int x, int y);
    void openController(int deviceIndex);
    void controllerRemoved(int instanceId);
    void readSticks();

    Engine& engine_;
    Window& window_;
    KeyboardMouseSource* keyboardMouse_ = nullptr;
    EngineKeyboard* keyboard_ = nullptr;
    GamepadSource* gamepad_ = nullptr;
    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    bool controllersUp_ = false;
};

}  // namespace engine
