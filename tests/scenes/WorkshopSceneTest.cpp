// The Sandbox's workshop, played through the input layer only: the keyboard and pad sources, the on-screen
// controls and the UI's pointers, as the window feeds them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interaction/BombUI.h"
#include "interaction/Door.h"
#include "interaction/FillerButton.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/ScenePlay.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

// One step runs with the enemies already off, so the tests start in a scene that has ticked once
// without them.
struct Workshop : ::testing::Test, ScenePlay {
    Workshop() : ScenePlay("Sandbox") {
        at("Enemies").setActive(false);
        steps(1);
    }
};

struct Source {
    const char* name;
    std::function<void(Workshop&, bool)> push;  // holds the hero's forward on or off
};

TEST_F(Workshop, WhileTheControlsAreOffTheHeroStandsWhateverPushesIt) {
    // Each source keeps its push until told otherwise: the key stays down, the stick keeps its
    // deflection and the touch stays on the screen. That is what lets the test switch the controls
    // off and on under a push that never ends.
    const Source sources[] = {
        {"keyboard", [](Workshop& w, bool on) { on ? w.pressKey(KeyCode::W) : w.releaseKey(KeyCode::W); }},
        {"pad", [](Workshop& w, bool on) {
             w.input->source<GamepadSource>()->setStick(GamepadStick::Left, {0, on ? 1.0f : 0.0f});
         }},
        {"screen", [](Workshop& w, bool on) {
             // The touch lands 150 units above the stick's own point, so the press alone is
             // already a push forward. The release must name the same pointer, 1, to end it.
             const Vec2 stickTop = w.hudPoint("HUD/Canvas/Controls/PlayerControls/Stick") + Vec2(0, 150);
             on ? w.pointers().press(1, stickTop, hudScreen) : w.pointers().release(1, stickTop, hudScreen);
         }},
    };
    UIManager& hud = get<UIManager>("HUD");
    // The three sources share one scene, so each pass puts the hero back at the start and ends by
    // letting go and waiting a second. Otherwise one source's push would run into the next
    // source's measurements.
    for (const Source& s : sources) {
        SCOPED_TRACE(s.name);
        placeHero({0, 0, -22}, 0);
        seconds(0.5f);
        Vec3 from = heroPosition();
        s.push(*this, true);
        seconds(1);
        EXPECT_GT(heroPosition().z - from.z, 0.3f) << "the push walks the hero";
        // The push is still held here, so this covers input that was under way when the controls
        // went off, not just new input.
        hud.OffControls(true);
        seconds(0.5f);  // the walk's own momentum runs out
        EXPECT_EQ(input->getAxis(Axis::Vertical), 0);
        // Measured afresh once the hero has stopped. Counted from the earlier point, the walk
        // itself would break the 0.05 limit.
        from = heroPosition();
        tapKey(KeyCode::Space);  // no jump either
        seconds(1);
        EXPECT_LT(glm::length(heroPosition() - from), 0.05f);
        // Nothing is pressed again: the push still held has to walk the hero by itself once the
        // controls return.
        hud.OffControls(false);
        from = heroPosition();
        seconds(1);
        EXPECT_GT(heroPosition().z - from.z, 0.5f) << "the controls are back";
        s.push(*this, false);
        seconds(1);
    }
}

TEST_F(Workshop, WalkInHoldTheButtonToOpenTheDoorAndCutTheRightWireByKeyboard) {
    placeHero({15, 0, -8}, 90);
    seconds(0.5f);
    SceneObject& holdButton = at("HUD/Canvas/HoldButton");
    ASSERT_FALSE(holdButton.activeInHierarchy());

    pressKey(KeyCode::D);  // the camera looks along +Z, so right is +X: towards the door
    ASSERT_TRUE(runUntil([&] { return holdButton.activeInHierarchy(); }, 4)) << "the door's zone shows the button";
    releaseKey(KeyCode::D);
    seconds(0.5f);

    Door& door = get<Door>("Workshop/Door");
    const Vec2 button = hudPoint("HUD/Canvas/HoldButton");
    pointers().press(mousePointer, button, hudScreen);
    // The two waits bracket the time the bar needs: still offered after 2.9 s, gone after 3.1 s,
    // so a full hold takes about three seconds.
    seconds(2.9f);
    EXPECT_TRUE(holdButton.activeInHierarchy()) << "not full yet";
    seconds(0.2f);
    pointers().release(mousePointer, button, hudScreen);
    EXPECT_FALSE(holdButton.activeInHierarchy()) << "the full bar hides the button";
    seconds(1.2f);
    EXPECT_FALSE(door.isClosed);

    BombUI& bomb = get<BombUI>("HUD/BombScreen");
    SceneObject& bombScreen = at("HUD/BombScreen/Screen");
    pressKey(KeyCode::D);
    ASSERT_TRUE(runUntil([&] { return bombScreen.activeInHierarchy(); }, 8)) << "through the door to the bomb";
    EXPECT_TRUE(input->suspended());
    steps(1);
    releaseKey(KeyCode::D);
    const Vec3 standing = heroPosition();
    seconds(0.5f);

    // The loop presses once more than the wire's index, since the first arrow lands on wire 0:
    // wire 0 takes one press, wire 2 takes three.
    for (int i = 0; i <= static_cast<int>(bomb.currentWire); ++i) tapKey(KeyCode::RightArrow);
    tapKey(KeyCode::Return);
    EXPECT_FALSE(bombScreen.activeInHierarchy()) << "defused, the screen closes";
    EXPECT_FALSE(at("Workshop/Bomb Light").activeInHierarchy());
    EXPECT_FALSE(input->suspended());
    // The limit is wider than the 0.05 used for a standing hero, because the position was taken
    // one step after the screen opened, with no time to come to rest.
    EXPECT_LT(glm::length(heroPosition() - standing), 0.6f) << "the arrows did not walk the hero";
}

TEST_F(Workshop, AfterAWrongWireTheUseButtonArmsTheBombAgain) {
    SceneObject& bombScreen = at("HUD/BombScreen/Screen");
    SceneObject& useButton = at("HUD/Canvas/TapButton");
    placeHero({26.5f, 0, -8}, 90);  // at the bench, inside the bomb's zone
    ASSERT_TRUE(runUntil([&] { return bombScreen.activeInHierarchy(); }, 1));
    EXPECT_FALSE(useButton.activeInHierarchy());
    // The next wire round is always a wrong one: with wire 2 right, (2 + 1) % 3 picks wire 0.
    const int wrong = (static_cast<int>(get<BombUI>("HUD/BombScreen").currentWire) + 1) % 3;
    for (int i = 0; i <= wrong; ++i) tapKey(KeyCode::RightArrow);
    tapKey(KeyCode::Return);
    EXPECT_FALSE(bombScreen.activeInHierarchy());
    EXPECT_TRUE(e.log().contains("Boom!"));
    ASSERT_TRUE(useButton.activeInHierarchy()) << "the outcome offers another go";
    tapKey(KeyCode::E);
    EXPECT_TRUE(bombScreen.activeInHierarchy());
    EXPECT_FALSE(useButton.activeInHierarchy());
    EXPECT_TRUE(input->suspended());
}

TEST_F(Workshop, TheDoorClosesItselfTenSecondsAfterOpeningAndTheButtonComesBack) {
    placeHero({19, 0, -8}, 90);  // in the door's zone, both sides of the door
    SceneObject& holdButton = at("HUD/Canvas/HoldButton");
    ASSERT_TRUE(runUntil([&] { return holdButton.activeInHierarchy(); }, 1));
    // Holding E fills the same bar as the pointer does, and 3.1 s is just over the three seconds
    // it needs.
    pressKey(KeyCode::E);
    seconds(3.1f);
    releaseKey(KeyCode::E);
    Door& door = get<Door>("Workshop/Door");
    seconds(1.2f);
    ASSERT_FALSE(door.isClosed);
    // Counted from the full bar, about 3 s into the hold: 0.1 + 1.2 + 7.5 makes 8.8 s, with the
    // door still open. The next 2.5 s bring it to 11.3 s, past the ten.
    seconds(7.5f);
    EXPECT_FALSE(door.isClosed);
    seconds(2.5f);
    EXPECT_TRUE(door.isClosed);
    EXPECT_TRUE(holdButton.activeInHierarchy()) << "standing in the zone, the button is offered again";
}

// The leaf swings two metres into the workshop: the door's button is offered outside and beyond the swing
// inside, not where the opening leaf would shove the hero who holds it.
TEST_F(Workshop, TheDoorsButtonShowsOnlyWhereItsLeafDoesNotSwing) {
    struct Case {
        const char* where;
        Vec3 at;
        bool offered;
    };
    const Case cases[] = {
        {"outside", {19, 0, -8}, true},
        {"inside, beyond the swing", {24.7f, 0, -8}, true},
        {"inside, in the swing", {23, 0, -8}, false},
    };
    SceneObject& holdButton = at("HUD/Canvas/HoldButton");
    Door& door = get<Door>("Workshop/Door");
    // The cases share one door, so each has to leave it closed for the next. The spot in the swing
    // comes last and so is tried with a closed door: the button is missing because of the place,
    // not because the door is open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        placeHero(c.at, 90);
        seconds(0.5f);
        EXPECT_EQ(holdButton.activeInHierarchy(), c.offered);
        if (!c.offered) continue;
        pressKey(KeyCode::E);
        seconds(3.1f);
        releaseKey(KeyCode::E);
        seconds(1.5f);
        ASSERT_FALSE(door.isClosed);
        EXPECT_LT(glm::length(heroPosition() - c.at), 0.05f) << "the leaf did not touch the hero";
        // With the 1.6 s since the bar filled this makes 11.6 s, enough for the door to close
        // itself.
        seconds(10);
        ASSERT_TRUE(door.isClosed);
    }
}

}  // namespace

