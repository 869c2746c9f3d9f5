#include "platform/render/SdlInput.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/render/Window.h"

namespace engine {

namespace {

constexpr float stickRange = 32767.0f;

KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

bool gamepadButtonFromSdl(int sdlButton, GamepadButton& out) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::South; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::East; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::West; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::North; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        default: return false;
    }
}

}  // namespace

KeyCode keyCodeFromSdl(int key) {
    // SDL's letters and digits are their ASCII codes, as ours are.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return offset(KeyCode::F1, key - SDLK_F1);
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        default: return KeyCode::None;
    }
}

KeyCode mouseButtonFromSdl(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: return KeyCode::None;
    }
}

SdlInput::SdlInput(Engine& engine, Window& window) : engine_(engine), window_(window) {
    if (TouchInput* input = engine.system<TouchInput>()) {
        keyboardMouse_ = input->source<KeyboardMouseSource>();
        gamepad_ = input->source<GamepadSource>();
    }
    keyboard_ = engine.system<EngineKeyboard>();
    // Pads already plugged in arrive as "added" events once the subsystem is up.
    if (gamepad_) {
        controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllersUp_) engine.log().warning(std::string("no game controllers: ") + SDL_GetError());
    }
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) key(keyCodeFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            key(mouseButtonFromSdl(e.button.button), down);
            if (e.button.button == SDL_BUTTON_RIGHT) SDL_SetRelativeMouseMode(down ? SDL_TRUE : SDL_FALSE);
            if (e.button.button == SDL_BUTTON_LEFT && !down) clickUi(e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (keyboardMouse_ && (e.motion.state & SDL_BUTTON_RMASK))
                keyboardMouse_->moveMouse({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!controller_) openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (controller_ && e.caxis.which == controllerId_) readSticks();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton button;
            if (!controller_ || e.cbutton.which != controllerId_ || !gamepadButtonFromSdl(e.cbutton.button, button)) break;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                gamepad_->press(button);
            else
                gamepad_->release(button);
            break;
        }
        default: break;
    }
}

void SdlInput::key(KeyCode key, bool down) {
    if (key == KeyCode::None) return;
    if (keyboardMouse_) down ? keyboardMouse_->press(key) : keyboardMouse_->release(key);
    if (keyboard_) down ? keyboard_->press(key) : keyboard_->release(key);
}

void SdlInput::clickUi(int x, int y) {
    // SDL's pointer is in window units from the top-left; the UI is laid out in drawable pixels from the
    // bottom-left, which differ on high-density displays.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.handle(), &width, &height);
    if (width <= 0 || height <= 0) return;
    const Vec2 screen(window_.drawableSize());
    const Vec2 point(x * screen.x / width, screen.y - y * screen.y / height);
    if (Button* button = buttonAt(engine_, screen, point)) button->click();
}

void SdlInput::openController(int deviceIndex) {
    if (!gamepad_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) return;
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    engine_.log().info(std::string("game controller: ") + SDL_GameControllerName(controller_));
}

void SdlInput::controllerRemoved(int instanceId) {
    if (!controller_ || instanceId != controllerId_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    gamepad_->reset();
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

void SdlInput::readSticks() {
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller_, a) / stickRange; };
    // SDL's stick y grows downwards; ours upwards.
    gamepad_->setStick(GamepadStick::Left, {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    gamepad_->setStick(GamepadStick::Right, {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
}

}  // namespace engine
