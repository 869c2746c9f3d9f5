/*
 * Turns SDL events into the engine's own input events and passes them on through the feed, or
 * hands presses to the menu while it is open. handle() is the way in: it deals with pads coming
 * and going first, then picks the menu or the game, and small helpers build the events. Positions
 * leave here as drawable pixels from the bottom-left, whichever device they came from. One pad is
 * open at a time, and its handle, its instance id and the held state of its triggers change
 * together. Whoever opens the menu needs releaseAll(), since releases that arrive while it is open
 * do not reach the feed.
 */
#include "platform/render/SdlInput.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/render/OverlayMenu.h"
#include "platform/render/Window.h"
#include "platform/ui/PointerDispatcher.h"

namespace engine {

namespace {

// The top of SDL's signed 16-bit axis range. The bottom is -32768, so a stick pushed fully that
// way comes out a hair beyond -1.
constexpr float stickRange = 32767.0f;

// Steps along a run of consecutive key codes: offset(KeyCode::F1, 4) is F5. It holds only while
// the enum keeps the run unbroken.
KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Compared with a strict "greater than": a raw value of 16383 is still released and 16384 is held.
constexpr float triggerThreshold = 0.5f;

}  // namespace

// Buttons are mapped by their place on the pad, not by their label. The triggers have no case
// because SDL reports them as axes; axisMoved() makes their button events.
std::optional<GamepadButton> gamepadButtonFromSdl(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return std::nullopt;
    }
}

namespace {

// The keys outside the runs of letters, digits and function keys, which SDL and the game number alike.
constexpr std::pair<int, KeyCode> namedKeys[] = {
    {SDLK_SPACE, KeyCode::Space},      {SDLK_ESCAPE, KeyCode::Escape},     {SDLK_RETURN, KeyCode::Return},
    {SDLK_TAB, KeyCode::Tab},          {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},   {SDLK_LEFT, KeyCode::LeftArrow},    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_HOME, KeyCode::Home},        {SDLK_END, KeyCode::End},           {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift}, {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_LALT, KeyCode::LeftAlt},
};

}  // namespace

KeyCode keyCodeFromSdl(int key) {
    // SDL's letters and digits are their ASCII codes, as ours are.
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
    // SDL's function keys lie far outside ASCII, so only the distance from F1 carries over:
    // SDLK_F5 - SDLK_F1 is 4, which gives F5.
    if (key >= SDLK_F1 && key <= SDLK_F12) return offset(KeyCode::F1, key - SDLK_F1);
    for (const auto& [sdl, code] : namedKeys)
        if (sdl == key) return code;
    return KeyCode::None;
}

// The reverse of keyCodeFromSdl(), with the same three steps and the same table, so a key added to
// namedKeys works both ways.
int sdlKeyFromKeyCode(KeyCode key) {
    const int code = static_cast<int>(key);
    if ((key >= KeyCode::A && key <= KeyCode::Z) || (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9)) return code;
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return SDLK_F1 + (code - static_cast<int>(KeyCode::F1));
    for (const auto& [sdl, named] : namedKeys)
        if (named == key) return sdl;
    return SDLK_UNKNOWN;
}

// SDL numbers the middle button before the right one, while the key codes put right second, so the
// mapping is spelled out rather than computed.
KeyCode mouseButtonFromSdl(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
        case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
        case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
        default: return KeyCode::None;
    }
}

SdlInput::SdlInput(Engine& engine, Window& window, OverlayMenu* menu)
    : engine_(engine), window_(window), menu_(menu), feed_(engine) {
    // Without a gamepad source there is nothing to feed, so the controller subsystem is not
    // started and openController() turns every device down.
    if (TouchInput* input = engine.system<TouchInput>()) hasGamepad_ = input->source<GamepadSource>() != nullptr;
    // Pads already plugged in arrive as "added" events once the subsystem is up.
    if (hasGamepad_) {
        // The result is kept so that the destructor gives back only a subsystem this object
        // managed to start. A failure costs the pads alone; keyboard, mouse and touch go on
        // working.
        controllersUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!controllersUp_) engine.log().warning(std::string("no game controllers: ") + SDL_GetError());
    }
}

SdlInput::~SdlInput() {
    // The pad is closed while its subsystem is still up, because shutting the subsystem down would
    // invalidate the handle.
    if (controller_) SDL_GameControllerClose(controller_);
    if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

void SdlInput::handle(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an "added" event `which` is a device index, but for a "removed" one it is an
        // instance id. A pad that arrives while another is open is passed over here;
        // controllerRemoved() looks for it later.
        if (!controller_) openController(e.cdevice.which);
        return;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        controllerRemoved(e.cdevice.which);
        return;
    }
    // This comes after the two device events, so a pad can be plugged in or pulled out while the
    // menu is open.
    if (menu_ && menu_->isOpen()) {
        handleMenu(e);
        return;
    }
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a key held down gives one press and one release.
            if (!e.key.repeat) key(keyCodeFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) mouseButton(e);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // SDL's y grows downwards, so it is negated: a motion of 5 right and 3 up arrives as
            // (5, -3) and leaves as (5, 3).
            if (e.motion.state & SDL_BUTTON_RMASK) {
                InputEvent look{.kind = InputEvent::Kind::MouseMotion};
                look.value = {static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)};
                feed_.apply(look);
            }
            pointer(InputEvent::Kind::PointerMove, mousePointer, fromWindow(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            finger(e);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axisMoved(e);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = gamepadButtonFromSdl(e.cbutton.button); button && e.cbutton.which == controllerId_)
                padButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed_.apply({.kind = InputEvent::Kind::CancelPointers});
            break;
        default: break;
    }
}

// Only presses are passed on. A key or pad button held when the menu opened has its release
// dropped here, which is why the game's input has to be let go through releaseAll().
void SdlInput::handleMenu(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (const KeyCode k = keyCodeFromSdl(e.key.keysym.sym); !e.key.repeat && k != KeyCode::None) menu_->keyPressed(k);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (const KeyCode k = mouseButtonFromSdl(e.button.button); e.button.which != SDL_TOUCH_MOUSEID && k != KeyCode::None)
                menu_->keyPressed(k);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (const auto button = gamepadButtonFromSdl(e.cbutton.button); button && e.cbutton.which == controllerId_)
                menu_->buttonPressed(*button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // axisMoved() checks for the menu itself: it turns trigger pulls into presses and
            // ignores the sticks.
            axisMoved(e);
            break;
        default: break;
    }
}

void SdlInput::releaseAll() {
    feed_.apply({.kind = InputEvent::Kind::ReleaseAll});
    // A trigger still past half way after this counts as a new press at its next axis event.
    triggersHeld_ = {};
    // The right button's release would end the capture in mouseButton(), but with the menu open it
    // goes to handleMenu(), so the capture has to end here.
    SDL_SetRelativeMouseMode(SDL_FALSE);
}

// Keys and mouse buttons without a code of ours arrive as KeyCode::None and stop here, so the
// callers need no check.
void SdlInput::key(KeyCode key, bool down) {
    if (key != KeyCode::None) feed_.apply({.kind = InputEvent::Kind::Key, .key = key, .down = down});
}

void SdlInput::padButton(GamepadButton button, bool down) {
    feed_.apply({.kind = InputEvent::Kind::PadButton, .button = button, .down = down});
}

void SdlInput::pointer(InputEvent::Kind kind, PointerId id, Vec2 point) {
    InputEvent e{.kind = kind, .pointer = id};
    e.value = point;
    // The size travels with the point, in the same drawable pixels, and is read afresh for each
    // event so that a resize is followed.
    e.screen = Vec2(window_.drawableSize());
    feed_.apply(e);
}

// A left click gives two events, first Mouse0 as a key and then the pointer press or release for
// the UI. The other buttons stop after the key.
void SdlInput::mouseButton(const SDL_Event& e) {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    key(mouseButtonFromSdl(e.button.button), down);
    if (e.button.button == SDL_BUTTON_RIGHT) SDL_SetRelativeMouseMode(down ? SDL_TRUE : SDL_FALSE);
    if (e.button.button != SDL_BUTTON_LEFT) return;
    pointer(down ? InputEvent::Kind::PointerPress : InputEvent::Kind::PointerRelease, mousePointer,
            fromWindow(e.button.x, e.button.y));
}

void SdlInput::finger(const SDL_Event& e) {
    // Fingers come in fractions of the window from its top-left.
    const Vec2 screen(window_.drawableSize());
    // On a 1000 x 500 drawable, a touch at (0.25, 0.2) becomes (250, 400).
    const Vec2 point(e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y);
    const auto kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::PointerPress
                      : e.type == SDL_FINGERMOTION ? InputEvent::Kind::PointerMove
                                                   : InputEvent::Kind::PointerRelease;
    pointer(kind, e.tfinger.fingerId, point);
}

Vec2 SdlInput::fromWindow(int x, int y) const {
    // SDL's pointer is in window units from the top-left; the UI is laid out in drawable pixels from the
    // bottom-left, which differ on high-density displays.
    int width = 0, height = 0;
    SDL_GetWindowSize(window_.handle(), &width, &height);
    const Vec2 screen(window_.drawableSize());
    // A window without a size would make the division below fail, so the point falls back to the
    // corner.
    if (width <= 0 || height <= 0) return {0, 0};
    // With an 800 x 600 window on a 1600 x 1200 drawable, the pointer at (200, 150) becomes (400,
    // 900).
    return {x * screen.x / width, screen.y - y * screen.y / height};
}

void SdlInput::openController(int deviceIndex) {
    if (!hasGamepad_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (!controller_) return;
    // Device indices shift as pads come and go. The instance id stays with the pad, and later
    // events carry it, so that is what gets remembered.
    controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    engine_.log().info(std::string("game controller: ") + SDL_GameControllerName(controller_));
}

void SdlInput::controllerRemoved(int instanceId) {
    // The removal of a pad other than the open one changes nothing.
    if (!controller_ || instanceId != controllerId_) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    // A pad that is gone sends no releases, so whatever it held is reset, together with our own
    // record of its triggers.
    feed_.apply({.kind = InputEvent::Kind::PadReset});
    triggersHeld_ = {};
    // Takes over the first other pad that opens; the loop ends as soon as controller_ is set. No
    // new "added" event would come for a pad that was already plugged in.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

void SdlInput::axisMoved(const SDL_Event& e) {
    if (!controller_ || e.caxis.which != controllerId_) return;
    const bool menu = menu_ && menu_->isOpen();
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        const bool held = e.caxis.value / stickRange > triggerThreshold;
        // A trigger sends many axis events on its way down. Only the one that crosses the
        // threshold changes this flag and goes further; the flag follows the trigger under the
        // menu too.
        bool& was = triggersHeld_[left ? 0 : 1];
        if (held == was) return;
        was = held;
        const GamepadButton button = left ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
        if (!menu)
            padButton(button, held);
        else if (held)
            menu_->buttonPressed(button);
        return;
    }
    if (menu) return;
    // An event names a single axis, while a PadStick event needs both x and y, so all four axes
    // are read from the pad's current state.
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller_, a) / stickRange; };
    // SDL's stick y grows downwards; ours upwards.
    InputEvent left{.kind = InputEvent::Kind::PadStick, .stick = GamepadStick::Left};
    left.value = {axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    InputEvent right{.kind = InputEvent::Kind::PadStick, .stick = GamepadStick::Right};
    right.value = {axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)};
    feed_.apply(left);
    feed_.apply(right);
}

}  // namespace engine
