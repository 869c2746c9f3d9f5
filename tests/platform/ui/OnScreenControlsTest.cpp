// The on-screen stick, look pad and buttons feeding the touch input through the UI's pointers.
#include <gtest/gtest.h>

#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/OnScreenControls.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/Near.h"
#include "support/Probe.h"

using namespace test;

namespace {

// A 1920 × 1080 canvas shown on a 3840 × 2160 screen: every canvas unit is two pixels.
struct ControlsUi : TestEngine {
    TouchInput& input = addSystem<TouchInput>();
    VirtualControls& controls = input.addSource<VirtualControls>();
    // Not a system of the engine but a plain member, so the tests send it presses, moves and
    // releases directly, with no real mouse or touch screen.
    PointerDispatcher pointers{*this};
    static constexpr Vec2 screen{3840, 2160};
    OnScreenStick* stick = nullptr;
    OnScreenButton* jump = nullptr;

    // Builds the HUD from JSON, then activates the scene before looking anything up, as find
    // searches by path. Look covers the right half, with a fully transparent image to take the
    // pointer. Stick is 200 units square around (300, 300). Jump is anchored to the bottom right,
    // so its centre is at (1920 - 100, 100) = (1820, 100); it follows Look in the list and so lies
    // over it. The knob is no raycast target, which leaves the press to the stick beneath.
    ControlsUi() {
        auto scene = std::make_unique<Scene>(*this, "controls");
        SceneLoader(*this).buildScene(json::parse(R"({"objects": [
          {"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
            {"name": "Look", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "OnScreenLookPad"}]},
            {"name": "Stick", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 300],
               "sizeDelta": [200, 200]},
              {"type": "Image"}, {"type": "OnScreenStick", "knob": "Hud/Stick/Knob"}],
             "children": [{"name": "Knob", "components": [
               {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image", "raycastTarget": false}]}]},
            {"name": "Jump", "components": [
              {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-100, 100],
               "sizeDelta": [100, 100]},
              {"type": "Image"}, {"type": "OnScreenButton", "key": "Space"}]}]}]})"),
                                      "controls.json", *scene);
        activateScene(std::move(scene));
        stick = find("Hud/Stick")->getComponent<OnScreenStick>();
        jump = find("Hud/Jump")->getComponent<OnScreenButton>();
    }
    // Canvas units from the bottom-left to screen pixels.
    static Vec2 px(Vec2 canvas) { return canvas * 2.0f; }
    // The offset from the stick's centre, in canvas units; (0, 0) is at rest.
    Vec2 knob() { return find("Hud/Stick/Knob")->getComponent<RectTransform>()->anchoredPosition; }
    // Reads the axes from TouchInput, so a check covers the whole way from pointer to game input.
    Vec2 move() { return {input.getAxisRaw(Axis::Horizontal), input.getAxisRaw(Axis::Vertical)}; }
};

TEST(OnScreenStick, DeflectsWithThePointerFromItsCentreAndCentresOnRelease) {
    ControlsUi ui;
    ui.pointers.press(1, ui.px({350, 300}), ui.screen);  // half way to the right edge
    ui.frames(1);
    expectNear(ui.move(), {0.5f, 0});
    expectNear(ui.knob(), {50, 0});

    struct Case {
        const char* name;
        Vec2 at;  // canvas units
        Vec2 deflection;
    };
    // The offset from the centre is divided by 100, half the stick's width, and cut to length 1.
    // The corner gives (1, 1) with length 1.414, which becomes about (0.707, 0.707); the point 200
    // below the centre gives (0, -2), which becomes (0, -1).
    const Case cases[] = {
        {"the top edge is full deflection", {300, 400}, {0, 1}},
        {"beyond the rect keeps the direction at full deflection", {300, 100}, {0, -1}},
        {"the corner is on the circle", {400, 400}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {"the centre", {300, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pointer 1 is still down from the press above, so the cases are moves of one continuous
        // hold.
        ui.pointers.move(1, ui.px(c.at), ui.screen);
        ui.frames(1);
        expectNear(ui.move(), c.deflection);
        // The knob follows the limited deflection, not the finger: it travels at most 100 units,
        // to the edge of the stick.
        expectNear(ui.knob(), c.deflection * 100.0f);
    }

    // The first finger rests at full right, so anything the second finger added would show on the
    // vertical axis.
    ui.pointers.move(1, ui.px({400, 300}), ui.screen);
    ui.pointers.press(2, ui.px({300, 400}), ui.screen);
    ui.pointers.move(2, ui.px({300, 200}), ui.screen);
    ui.frames(1);
    expectNear(ui.move(), {1, 0});  // a second finger on the stick does not take it over
    // The second finger's release must not centre the stick while the first still holds it.
    ui.pointers.release(2, ui.px({300, 200}), ui.screen);
    ui.frames(1);
    expectNear(ui.move(), {1, 0});
    ui.pointers.release(1, ui.px({400, 300}), ui.screen);
    ui.frames(1);
    expectNear(ui.move(), {0, 0});
    expectNear(ui.knob(), {0, 0});
}

TEST(OnScreenStick, SwitchedOffWhileHeldItCentres) {
    ControlsUi ui;
    ui.pointers.press(1, ui.px({400, 300}), ui.screen);
    ui.frames(1);
    SceneObject& stick = ui.stick->object();
    // No release is sent for pointer 1. Switching the object off has to clear both the axes and
    // the stick's hold on that pointer, or the press of pointer 2 below would be turned away as a
    // second finger.
    stick.setActive(false);
    ui.frames(1);
    expectNear(ui.move(), {0, 0});
    stick.setActive(true);
    ui.pointers.press(2, ui.px({300, 400}), ui.screen);
    ui.frames(1);
    SCOPED_TRACE("a new press takes it again");
    expectNear(ui.move(), {0, 1});
}

TEST(OnScreenLookPad, ADragLooksByItsMotionInCanvasUnits) {
    ControlsUi ui;
    // This point is in the right half and well clear of the jump button, so the look pad takes the
    // press.
    ui.pointers.press(1, ui.px({1500, 500}), ui.screen);
    // Two moves fall into one frame and have to add up: (40, -20), then (20, 0) more.
    ui.pointers.move(1, ui.px({1500, 500}) + Vec2(40, -20), ui.screen);
    ui.pointers.move(1, ui.px({1500, 500}) + Vec2(60, -20), ui.screen);
    ui.frames(1);
    // 60 by -20 pixels are 30 by -10 canvas units, times 0.1.
    EXPECT_FLOAT_EQ(ui.input.getAxisRaw(Axis::MouseX), 3.0f);
    EXPECT_FLOAT_EQ(ui.input.getAxisRaw(Axis::MouseY), -1.0f);
    // The pointer is still down but has not moved, so the motion of the previous frame must not be
    // reported again.
    ui.frames(1);
    EXPECT_FLOAT_EQ(ui.input.getAxisRaw(Axis::MouseX), 0) << "holding still looks no further";
}

TEST(OnScreenButton, HoldsItsKeyWhileAnyPointerHoldsIt) {
    ControlsUi ui;
    const Vec2 at = ui.px({1820, 100});
    ui.pointers.press(1, at, ui.screen);
    ui.frames(1);
    EXPECT_TRUE(ui.input.getKeyDown(KeyCode::Space));
    // The second finger comes down before the first lets go, so the number of holders goes 1, 2, 1
    // and the key never comes up between them.
    ui.pointers.press(2, at, ui.screen);
    ui.pointers.release(1, at, ui.screen);
    ui.frames(1);
    EXPECT_TRUE(ui.input.getKey(KeyCode::Space)) << "the second finger still holds it";
    // Pointer 2 leaves the button before it lets go. The release still has to reach the button it
    // pressed, or the key would stay down.
    ui.pointers.move(2, ui.px({900, 900}), ui.screen);
    ui.pointers.release(2, ui.px({900, 900}), ui.screen);
    ui.frames(1);
    EXPECT_TRUE(ui.input.getKeyUp(KeyCode::Space)) << "let go anywhere";

    // Press and release both come before the frame, so the key is already up again when the input
    // is next read; the press must be remembered until then.
    ui.pointers.press(1, at, ui.screen);
    ui.pointers.release(1, at, ui.screen);
    ui.frames(1);
    EXPECT_TRUE(ui.input.getKeyDown(KeyCode::Space)) << "a tap within one frame still counts";

    ui.pointers.press(1, at, ui.screen);
    ui.frames(1);
    // Pointer 1 is still down when the button goes away, and its release arrives after the button
    // is back.
    ui.jump->object().setActive(false);  // as the HUD hides buttons while flying
    ui.frames(1);
    EXPECT_FALSE(ui.input.getKey(KeyCode::Space)) << "a hidden button lets go";
    ui.jump->object().setActive(true);
    // The order matters. If this release were counted, the holders would go from 0 to -1, and the
    // press of pointer 2 would bring them to 0, leaving the key up.
    ui.pointers.release(1, at, ui.screen);
    ui.pointers.press(2, at, ui.screen);
    ui.frames(1);
    EXPECT_TRUE(ui.input.getKey(KeyCode::Space)) << "the stale release left the count alone";
}

// The engine has no TouchInput here, so the button has nowhere to send its key. Press and release
// must still go through, and the button must not be left held.
TEST(OnScreenControls, WithoutTheOnScreenSourceTheyDoNothing) {
    TestEngine e;
    PointerDispatcher pointers(e);
    SceneObject& canvas = e.activeScene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& button = e.activeScene().createObject("Button", &canvas.transform());
    // Large enough that the press in the middle of the screen lands on it.
    button.addComponent<RectTransform>().sizeDelta = {2000, 2000};
    button.addComponent<Image>();
    button.addComponent<OnScreenButton>().key = KeyCode::G;
    pointers.press(1, {960, 540}, {1920, 1080});
    pointers.release(1, {960, 540}, {1920, 1080});
    EXPECT_FALSE(button.getComponent<OnScreenButton>()->isHeld());
}

}  // namespace
