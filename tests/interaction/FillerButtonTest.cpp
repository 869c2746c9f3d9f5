// Hold-to-fill buttons and the zones that claim them.
#include <gtest/gtest.h>

#include "interaction/FillerButton.h"
#include "interaction/FillerButtonEvents.h"
#include "interaction/SimpleButtonEvents.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;
using game::FillerButton;
using game::FillerButtonEvents;
using game::SimpleButtonEvents;

namespace {

// A button with its fill image and a count of completions. Tests call the pointer handlers
// directly, so no input system is needed, and they rely on the button's default fill time of 3 s.
struct HoldButton : TestEngine {
    SceneObject& buttonObject = activeScene().createObject("Hold");
    SceneObject& fillObject = activeScene().createObject("Fill", &buttonObject.transform());
    FillerButton& button = buttonObject.addComponent<FillerButton>();
    Image& fill = fillObject.addComponent<Image>();
    int fired = 0;

    HoldButton() {
        button.fillImage = &fill;
        button.FillerEvent.addListener([this] { ++fired; });
        frames(1);
    }
    void press() { button.onPointerDown({}); }
    void release() { button.onPointerUp({}); }
    void holdFor(float seconds) { frames(static_cast<int>(seconds / frame + 0.5f)); }
};

TEST(FillerButton, FillsOverItsTimeAndFiresOnceOnTheFrameItIsFull) {
    struct Case {
        float held;
        int fired;
        float fillWhileHeld;  // just before letting go
    };
    // With 3 s to fill, 1.5 s shows 0.5, and 2.9 s is six frames short of firing. From 3.0 s on
    // the hook has run once and the image is back at 0, though the finger is still down.
    for (const Case& c : {Case{1.5f, 0, 0.5f}, Case{2.9f, 0, 2.9f / 3}, Case{3.0f, 1, 0}, Case{5.0f, 1, 0}}) {
        SCOPED_TRACE(c.held);
        HoldButton h;
        h.press();
        h.holdFor(c.held);
        EXPECT_EQ(h.fired, c.fired);
        EXPECT_NEAR(h.fill.fillAmount, c.fillWhileHeld, 1e-3f);
        // Firing ends the hold by itself: held() is already false before the release.
        EXPECT_EQ(h.button.held(), c.fired == 0);
        h.release();
        EXPECT_FLOAT_EQ(h.fill.fillAmount, 0);
        // A further second after letting go shows that a partial fill does not carry on by itself.
        h.holdFor(1);
        EXPECT_EQ(h.fired, c.fired);
    }
}

TEST(FillerButton, OnlyANewPressFillsItAgain) {
    HoldButton h;
    h.press();
    h.holdFor(3);
    ASSERT_EQ(h.fired, 1);
    h.holdFor(4);  // the finger stays down
    EXPECT_EQ(h.fired, 1);
    h.release();
    h.press();
    h.holdFor(3);
    EXPECT_EQ(h.fired, 2);
}

TEST(FillerButton, NoFillTimeFiresOnTheFirstHeldFrameAndShowsFull) {
    // Zero and negative times behave alike: the first held frame fires. The image then stays at 1,
    // unlike a timed fill, which reads 0 once it has fired.
    for (float fillTime : {0.0f, -2.0f}) {
        SCOPED_TRACE(fillTime);
        HoldButton h;
        h.button.setTimeToFill(fillTime);
        h.press();
        h.frames(1);
        EXPECT_EQ(h.fired, 1);
        EXPECT_FLOAT_EQ(h.fill.fillAmount, 1);
        h.frames(5);
        EXPECT_EQ(h.fired, 1);
    }
}

TEST(FillerButton, StandsStillWhileTheTimeScaleIsZero) {
    HoldButton h;
    h.press();
    h.holdFor(1.5f);
    h.time().timeScale = 0;
    // Ten seconds of frames at scale zero neither add to the fill nor empty it, so the half
    // already gained is kept.
    h.holdFor(10);
    EXPECT_EQ(h.fired, 0);
    EXPECT_NEAR(h.fill.fillAmount, 0.5f, 1e-3f);
    h.time().timeScale = 1;
    // 1.5 s before the pause and 1.5 s after it make up the full 3 s.
    h.holdFor(1.5f);
    EXPECT_EQ(h.fired, 1);
}

TEST(FillerButton, ItsKeyHoldsItLikeAPointer) {
    TestEngine e;
    // The virtual controls stand in for a keyboard, so the key is seen through the input system
    // and takes effect as frames run, not inside press().
    auto& keys = e.addSystem<TouchInput>().addSource<VirtualControls>();
    auto& button = e.instantiateEmpty("Hold").addComponent<FillerButton>();
    button.key = KeyCode::E;
    int fired = 0;
    button.FillerEvent.addListener([&] { ++fired; });
    e.frames(1);
    keys.press(KeyCode::E);
    // 90 frames are 1.5 s, half a fill, which the release then throws away. The next press is
    // given the whole 180 frames.
    e.frames(90);
    keys.release(KeyCode::E);
    e.frames(1);
    EXPECT_FALSE(button.held()) << "letting go early empties it";
    keys.press(KeyCode::E);
    e.frames(180);
    EXPECT_EQ(fired, 1);
    e.frames(200);  // still down: no second fill
    EXPECT_EQ(fired, 1);
    keys.release(KeyCode::E);
    // This frame lets the button see the key up. Without it the release and the new press would
    // fall between the same two frames.
    e.frames(1);
    keys.press(KeyCode::E);
    e.frames(180);
    EXPECT_EQ(fired, 2);
}

// Two zones, each with its own hook, sharing one hold button.
struct SharedButton : HoldButton {
    SceneObject& zoneA = activeScene().createObject("Zone A");
    SceneObject& zoneB = activeScene().createObject("Zone B");
    FillerButtonEvents& a = zoneA.addComponent<FillerButtonEvents>();
    FillerButtonEvents& b = zoneB.addComponent<FillerButtonEvents>();
    int completedA = 0, completedB = 0;

    SharedButton() {
        a.Button = &button;
        b.Button = &button;
        a.OnFillerCompletion.addListener([this] { ++completedA; });
        b.OnFillerCompletion.addListener([this] { ++completedB; });
        // The button starts hidden, so a test that finds it active knows that assigning it is what
        // showed it.
        buttonObject.setActive(false);
    }
};

TEST(FillerButtonEvents, TheZoneThatAssignedTheButtonLastGetsItsCompletionAndTheButtonHides) {
    SharedButton s;
    // Both zones assign the same button. The second assignment replaces the first, so one
    // completion reaches B and not A.
    s.a.FillerButtonEventsAssign();
    s.b.FillerButtonEventsAssign();
    EXPECT_TRUE(s.buttonObject.activeInHierarchy());
    s.press();
    s.holdFor(3);
    EXPECT_EQ(s.completedA, 0);
    EXPECT_EQ(s.completedB, 1);
    EXPECT_FALSE(s.buttonObject.activeSelf());
    // activeSelf reads the object's own flag, so the fill has been switched off itself and is not
    // just hidden along with its parent.
    EXPECT_FALSE(s.fillObject.activeSelf());
}

TEST(FillerButtonEvents, TheHeroLeavingTheZoneHidesTheButtonOtherBodiesDoNot) {
    SharedButton s;
    s.a.FillerButtonEventsAssign();
    SceneObject& car = s.activeScene().createObject("Car");
    car.setTag("Enemy");
    // The exit handler is called directly, without a physics world. The collider's object decides
    // the answer: one tagged "Enemy" leaves the button shown, one tagged "Player" hides it.
    s.a.onTriggerExit(car.addComponent<BoxCollider>());
    EXPECT_TRUE(s.buttonObject.activeSelf());
    SceneObject& hero = s.activeScene().createObject("Hero");
    hero.setTag("Player");
    s.a.onTriggerExit(hero.addComponent<BoxCollider>());
    EXPECT_FALSE(s.buttonObject.activeSelf());
    EXPECT_FALSE(s.fillObject.activeSelf());
}

TEST(SimpleButtonEvents, AClickRunsTheHookAndHidesTheButtonUnlessThereIsNoHook) {
    // Without a listener the click has nothing to run, and the button stays on screen.
    for (bool withHook : {true, false}) {
        SCOPED_TRACE(withHook);
        TestEngine e;
        SceneObject& buttonObject = e.activeScene().createObject("Tap");
        auto& button = buttonObject.addComponent<Button>();
        // Hidden first, so that the later check proves the assignment shows it.
        buttonObject.setActive(false);
        auto& zone = e.activeScene().createObject("Zone").addComponent<SimpleButtonEvents>();
        zone.Button = &button;
        int runs = 0;
        if (withHook) zone.ButtonEvents.addListener([&] { ++runs; });
        zone.AssignSimpleButtonEvents();
        zone.AssignSimpleButtonEvents();  // assigning again does not double the click
        ASSERT_TRUE(buttonObject.activeSelf());
        button.click();
        EXPECT_EQ(runs, withHook ? 1 : 0);
        EXPECT_EQ(buttonObject.activeSelf(), !withHook);
    }
}

}  // namespace
