// The window's events reaching the engine's input: the key table, keys, mouse look, the UI's pointers from the
// mouse and the fingers, and the controls menu taking the keys over.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sstream>

#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/OverlayMenu.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlInput.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/PointerDispatcher.h"
#include "render/TestWindow.h"

using namespace test;

namespace {

// Input is checked from a made-up SDL event to the state a game would read. Tests put events on
// SDL's queue with the push helpers, call InputEngine::run so that the frame loop takes them in,
// then ask TouchInput, EngineKeyboard or a UI listener what arrived. The order matters: events
// pushed before one run belong to the same frame, and presses, releases and mouse axes are checked
// right after the frame that received them. The translation tables are checked directly, without a
// window.
TEST(SdlKeys, MapToTheGameKeyCodes) {
    // Caps Lock, F13 and keypad 0 stand for keys the game has no code for. Keypad 0 must not pass
    // for Alpha0.
    const std::pair<int, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_w, KeyCode::W},
        {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},      {SDLK_SPACE, KeyCode::Space},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_HOME, KeyCode::Home},
        {SDLK_END, KeyCode::End},       {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_UP, KeyCode::UpArrow},    {SDLK_DOWN, KeyCode::DownArrow},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow},
        {SDLK_F1, KeyCode::F1},         {SDLK_F7, KeyCode::F7},
        {SDLK_F12, KeyCode::F12},       {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_LALT, KeyCode::LeftAlt},  {SDLK_CAPSLOCK, KeyCode::None},
        {SDLK_F13, KeyCode::None},      {SDLK_KP_0, KeyCode::None},
    };
    for (auto [sdl, key] : cases) EXPECT_EQ(keyCodeFromSdl(sdl), key) << SDL_GetKeyName(sdl);
    // Every named key goes back to SDL's, so scripted keys reach the game as typed ones do.
    for (const auto& [name, key] : keyNames()) {
        // The mouse buttons have names but no keyboard key, so the round trip through SDL's code
        // ends at None for them.
        const bool button = key == KeyCode::None || key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2;
        EXPECT_EQ(keyCodeFromSdl(sdlKeyFromKeyCode(key)), button ? KeyCode::None : key) << name;
    }
    // The loop above would accept any SDL key that maps back to None, so the exact answer is
    // pinned here.
    EXPECT_EQ(sdlKeyFromKeyCode(KeyCode::Mouse0), SDLK_UNKNOWN);
    EXPECT_EQ(mouseButtonFromSdl(SDL_BUTTON_LEFT), KeyCode::Mouse0);
    EXPECT_EQ(mouseButtonFromSdl(SDL_BUTTON_RIGHT), KeyCode::Mouse1);
    EXPECT_EQ(mouseButtonFromSdl(SDL_BUTTON_MIDDLE), KeyCode::Mouse2);
    EXPECT_EQ(mouseButtonFromSdl(SDL_BUTTON_X1), KeyCode::None);
    // Pad buttons are named by position, so A is South and Y is North. The guide button has no
    // counterpart and gives an empty optional.
    const std::pair<int, std::optional<GamepadButton>> pad[] = {
        {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},     {SDL_CONTROLLER_BUTTON_Y, GamepadButton::North},
        {SDL_CONTROLLER_BUTTON_BACK, GamepadButton::Back},   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadButton::RightStick},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadButton::DPadLeft}, {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
    };
    for (auto [sdl, button] : pad) EXPECT_EQ(gamepadButtonFromSdl(sdl), button) << sdl;
}

// An engine with a real window and the input systems. Members are initialised in the order they
// are declared, whatever the order of the initialiser list, so the renderer has to stay declared
// first to be the first system.
struct InputEngine : Engine {
    Renderer& renderer;
    TouchInput& input;
    EngineKeyboard& keyboard;
    InputEngine()
        : Engine(ProjectSettings::load(shippedAssets() / "project.json"), shippedAssets()),
          renderer(openTestWindow(*this)),
          input(addSystem<TouchInput>()),
          keyboard(addSystem<EngineKeyboard>()) {
        addSystem<PointerDispatcher>(*this);
        input.addSource<KeyboardMouseSource>();
        input.addSource<GamepadSource>();
        input.addSource<VirtualControls>();
    }
    // Runs the loop for `frames` frames of the game; frames that only draw an open menu do not
    // count towards them. A failed ASSERT_EQ returns from this method alone, so the calling test
    // carries on.
    void run(int frames, OverlayMenu* menu = nullptr) {
        FrameLoopSettings loop;
        loop.frames = frames;
        loop.menu = menu;
        std::ostringstream err;
        ASSERT_EQ(runFrameLoop(*this, renderer, loop, err), 0) << err.str();
    }
};

// Only the type and the key symbol are filled in, so the type alone tells a press from a release.
// SDL copies the event into its queue, so a local one will do.
void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// `which` stays 0, which marks an ordinary mouse and not one SDL made up from a touch. The
// position matters only to tests that click the UI.
void pushButton(Uint32 type, Uint8 button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    SDL_PushEvent(&e);
}

// `buttons` is a mask of what is held during the motion, such as SDL_BUTTON_RMASK, not a button
// number such as SDL_BUTTON_RIGHT.
void pushMotion(int dx, int dy, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx, e.motion.yrel = dy;
    e.motion.state = buttons;
    SDL_PushEvent(&e);
}

// A finger at a fraction of the window from its top-left.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    SDL_PushEvent(&e);
}

TEST(SdlInput, KeysReachBothKeyboardsAndTheRightButtonLooks) {
    InputEngine e;
    e.run(1);  // takes in the window's opening events
    pushKey(SDL_KEYDOWN, SDLK_w);
    pushKey(SDL_KEYDOWN, SDLK_SPACE);
    // Space goes down and up before the frame runs, while W and the right button stay held into
    // the next one.
    pushKey(SDL_KEYUP, SDLK_SPACE);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    e.run(1);
    EXPECT_TRUE(e.keyboard.getKey(KeyCode::W));
    EXPECT_FLOAT_EQ(e.input.getAxisRaw(Axis::Vertical), 1);
    EXPECT_TRUE(e.input.getKeyDown(KeyCode::Space)) << "a tap within the frame";
    EXPECT_TRUE(e.keyboard.getKeyDown(KeyCode::Space));
    EXPECT_TRUE(e.input.getKey(KeyCode::Mouse1));

    // Capturing the pointer drops the motion queued before it, so the motion comes a frame later.
    pushMotion(40, 40, 0);
    // Ten pixels right and five down give 1 and -0.5, a tenth of an axis unit per pixel. Had the
    // first motion counted too, MouseX would be 5.
    pushMotion(10, 5, SDL_BUTTON_RMASK);
    e.run(1);
    EXPECT_FLOAT_EQ(e.input.getAxisRaw(Axis::MouseX), 1) << "only motion with the right button held looks";
    EXPECT_FLOAT_EQ(e.input.getAxisRaw(Axis::MouseY), -0.5f) << "down on screen is down";

    pushKey(SDL_KEYUP, SDLK_w);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    // No motion is queued for this frame, so the look axis must fall back to 0 instead of keeping
    // its last value.
    e.run(1);
    EXPECT_FALSE(e.keyboard.getKey(KeyCode::W));
    EXPECT_TRUE(e.input.getKeyUp(KeyCode::Mouse1));
    EXPECT_FLOAT_EQ(e.input.getAxisRaw(Axis::MouseX), 0);
}

TEST(SdlInput, ALeftButtonReleaseClicksTheButtonUnderThePointer) {
    InputEngine e;
    auto scene = std::make_unique<Scene>(e, "menu");
    SceneLoader(e).buildScene(json::parse(R"({"objects": [
      {"name": "Menu", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}], "children": [
        {"name": "Play", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 50]},
          {"type": "Image"}, {"type": "Button"}]}]}]})"), "menu.json", *scene);
    e.activateScene(std::move(scene));
    int clicks = 0;
    e.find("Menu/Play")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
    e.run(1);

    // The canvas matches the window, so a unit is a pixel and the button covers x 0 to 100 and y 0
    // to 50 from the top. (20, 20) is on it and (20, 170) is far below.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 20);
    e.run(1);
    EXPECT_EQ(clicks, 0) << "pressing is not clicking";
    EXPECT_TRUE(e.input.getKey(KeyCode::Mouse0));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 170);
    e.run(1);
    EXPECT_EQ(clicks, 1) << "the pointer's y runs down from the window's top; the second release misses";
}

// A 320 × 180 canvas over the 320 × 180 window with an on-screen G button in its top-left quarter.
void showButton(InputEngine& e) {
    auto scene = std::make_unique<Scene>(e, "hud");
    SceneLoader(e).buildScene(json::parse(R"({"objects": [
      {"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [320, 180]}], "children": [
        {"name": "Beam", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [160, 90]},
          {"type": "Image"}, {"type": "OnScreenButton", "key": "G"}]}]}]})"), "hud.json", *scene);
    e.activateScene(std::move(scene));
}

TEST(SdlInput, FingersAndTheLeftButtonPressTheUi) {
    InputEngine e;
    showButton(e);
    e.run(1);
    // Fractions of 320 × 180: this finger lands at (80, 45), the middle of the 160 × 90 button,
    // and the other at (240, 135).
    pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);  // beside the button
    e.run(1);
    EXPECT_TRUE(e.input.getKey(KeyCode::G));
    pushFinger(SDL_FINGERUP, 8, 0.75f, 0.75f);
    e.run(1);
    EXPECT_TRUE(e.input.getKey(KeyCode::G)) << "another finger's release";
    // The finger slides to (288, 162), off the button, before lifting. The release must still find
    // the button that finger pressed, or G would stay held.
    pushFinger(SDL_FINGERMOTION, 7, 0.9f, 0.9f);
    pushFinger(SDL_FINGERUP, 7, 0.9f, 0.9f);
    e.run(1);
    EXPECT_TRUE(e.input.getKeyUp(KeyCode::G)) << "the pressing finger let go, away from the button";

    // Built by hand because pushButton leaves `which` at 0. The point (40, 40) is on the button,
    // and the real mouse press there further down does hold G, so only the touch id can explain
    // this one being ignored.
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    touchMouse.button.x = 40, touchMouse.button.y = 40;
    SDL_PushEvent(&touchMouse);
    e.run(1);
    EXPECT_FALSE(e.input.getKey(KeyCode::G)) << "SDL's mouse made up from a touch is dropped";
    EXPECT_FALSE(e.input.getKey(KeyCode::Mouse0));

    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 40);
    e.run(1);
    EXPECT_TRUE(e.input.getKey(KeyCode::G));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 40);
    e.run(1);
    EXPECT_FALSE(e.input.getKey(KeyCode::G));
}

// Records what reaches it and closes itself after being drawn three times.
struct StubMenu : OverlayMenu {
    bool open = false;
    int draws = 0;
    std::vector<KeyCode> keys;
    bool isOpen() const override { return open; }
    void setOpen(bool o) override { open = o; }
    void keyPressed(KeyCode key) override { keys.push_back(key); }
    void buttonPressed(GamepadButton) override {}
    std::string text() const override {
        // text() is const in the interface, so the count goes through a cast; the menu in the test
        // is not a const object. Closing on the third draw lets the loop get back to the game and
        // finish its one frame.
        if (++const_cast<StubMenu*>(this)->draws == 3) const_cast<StubMenu*>(this)->open = false;
        return "menu";
    }
};

TEST(SdlInput, F1GivesTheKeysToTheMenuWhileTheGameStandsStill) {
    InputEngine e;
    StubMenu menu;
    e.run(1, &menu);
    pushKey(SDL_KEYDOWN, SDLK_w);
    e.run(1, &menu);
    EXPECT_TRUE(e.keyboard.getKey(KeyCode::W));
    const auto frame = e.time().frameCount;
    // F1 comes first because the events are handled in order: what follows it in the same frame
    // already goes to the menu. The right button arrives there as the key Mouse1.
    pushKey(SDL_KEYDOWN, SDLK_F1);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_F3);
    e.run(1, &menu);
    EXPECT_EQ(menu.keys, (std::vector{KeyCode::A, KeyCode::Mouse1})) << "F1 and F3 belong to the window";
    EXPECT_EQ(menu.draws, 3) << "drawn while open, one frame of the game after it closed";
    EXPECT_EQ(e.time().frameCount, frame + 1);
    // No release of W was pushed, so only the menu's opening can have let it go.
    EXPECT_FALSE(e.keyboard.getKey(KeyCode::W)) << "what was held when the menu opened was let go";
    EXPECT_FALSE(e.input.getKey(KeyCode::A));
}

}  // namespace
