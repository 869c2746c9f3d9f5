// The shipped bomb screen (assets/templates/BombScreen.json) worked through the pointer, the keyboard and the
// pad, with the systems of a real run.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "interaction/Bomb.h"
#include "interaction/BombUI.h"
#include "interaction/CuttingWrench.h"
#include "interaction/Wire.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

// The screen's own resolution: canvas units are pixels, centred on the screen.
constexpr Vec2 screen{1920, 1080};
// Anchored positions are measured from the middle of the screen, so adding this (960, 540) turns
// them into pointer positions.
constexpr Vec2 centre = screen / 2.0f;
// Indexed by the value of WireType, and used as object names in the template too, so the order and
// the spelling must both match.
constexpr const char* wireNames[] = {"Red", "Yellow", "Green"};

// A running engine holding the bomb screen and a Device whose Bomb refers to it. The tests act
// through pointer, keys or pad and read the outcome from the two counters.
struct BombScreen : GameEngine {
    BombUI* ui = nullptr;
    Bomb* bomb = nullptr;
    int diffused = 0, exploded = 0;

    // The run systems are added before the scene is built and activated. Passing false leaves the
    // first frame unrun, for an attempt that starts before it.
    explicit BombScreen(bool runFirstFrame = true) {
        addRunSystems();
        auto scene = std::make_unique<Scene>(*this, "test");
        SceneLoader(*this).buildScene(json::parse(R"({"objects": [
          {"name": "BombScreen", "template": "BombScreen"},
          {"name": "Device", "components": [{"type": "Bomb", "ui": "BombScreen"}]}]})"),
                                      "bomb.json", *scene);
        activateScene(std::move(scene));
        ui = &get<BombUI>("BombScreen");
        bomb = &get<Bomb>("Device");
        // The listeners capture this fixture by address, so it must stay where it was made.
        ui->onBombDiffused.addListener([this] { ++diffused; });
        ui->onBombExploded.addListener([this] { ++exploded; });
        if (runFirstFrame) frames(1);
    }
    PointerDispatcher& pointers() { return *system<PointerDispatcher>(); }
    RectTransform& rect(const std::string& path) { return get<RectTransform>("BombScreen/Screen/Case/" + path); }
    // Holds only for the full 1920 by 1080 screen, where one canvas unit is one pixel.
    Vec2 onScreen(const std::string& path) { return centre + rect(path).anchoredPosition; }
    Vec2 cutters() { return rect("Cutters").anchoredPosition; }
    Wire& wire(WireType w) { return get<Wire>(std::string("BombScreen/Screen/Case/") + wireNames[static_cast<int>(w)]); }
    // Starts attempts until the bomb draws `wanted`.
    void attemptWith(WireType wanted) {
        // The wire is drawn at random, so each pass starts a whole new attempt; with three wires
        // it takes about three passes on average.
        do bomb->InitializeBomb();
        while (ui->currentWire != wanted);
        frames(1);
    }
    // Presses on `from`, drags to `to` over a few moves and lets go there.
    void drag(Vec2 from, Vec2 to) {
        pointers().press(mousePointer, from, screen);
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            // The moves go a quarter of the way at a time and the fourth lands exactly on the
            // target, so the release adds no movement of its own.
            pointers().move(mousePointer, from + (to - from) * (i / 4.0f), screen);
            frames(1);
        }
        pointers().release(mousePointer, to, screen);
        frames(1);
    }
    void dragCuttersTo(WireType w) { drag(onScreen("Cutters"), onScreen(wireNames[static_cast<int>(w)])); }
    void key(KeyCode k) {
        system<EngineKeyboard>()->press(k);
        frames(1);
        // The release gets a frame of its own, so that the same key pressed again counts as a new
        // press.
        system<EngineKeyboard>()->release(k);
        frames(1);
    }
    GamepadSource& pad() { return *system<TouchInput>()->source<GamepadSource>(); }
};

TEST(Bomb, TheScreenIsHiddenUntilAnAttemptStarts) {
    BombScreen b;
    EXPECT_FALSE(b.at("BombScreen/Screen").activeSelf());
    b.bomb->InitializeBomb();
    EXPECT_TRUE(b.at("BombScreen/Screen").activeSelf());
}

TEST(Bomb, AnAttemptStartedBeforeTheFirstFrameKeepsItsScreen) {
    BombScreen b(false);
    b.bomb->InitializeBomb();
    // These frames include the first one of the scene, whose start-up work must not hide a screen
    // that is already in use.
    b.frames(2);
    EXPECT_TRUE(b.at("BombScreen/Screen").activeSelf());
}

TEST(Bomb, EachWireIsDrawnAboutEquallyOftenAndTheTimerShowsItsColourAndLetter) {
    BombScreen b;
    const Text& timer = b.get<Text>("BombScreen/Screen/Case/Timer");
    const Text& mark = b.get<Text>("BombScreen/Screen/Case/TimerMark/Letter");
    const std::array<const char*, 3> letters = {"R", "Y", "G"};
    std::array<int, 3> draws{};
    for (int i = 0; i < 3000; ++i) {
        // No frame runs in this loop, so the colour and the letter have to be set by
        // InitializeBomb itself.
        b.bomb->InitializeBomb();
        const int w = static_cast<int>(b.ui->currentWire);
        // The range is asserted before the value is used as an index into the arrays.
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 3);
        ++draws[w];
        ASSERT_EQ(timer.color, timerColour(b.ui->currentWire));
        ASSERT_EQ(mark.color, timerColour(b.ui->currentWire));
        ASSERT_EQ(mark.text, letters[w]);
    }
    // For 3000 fair draws the standard deviation of each count is about 26, so a margin of 100 is
    // nearly four of them and a fair draw rarely fails.
    for (int count : draws) EXPECT_NEAR(count, 1000, 100);
}

TEST(Bomb, TimerColoursAreTheWiresColours) {
    EXPECT_EQ(timerColour(WireType::Red), (Color{1, 0, 0, 1}));
    EXPECT_EQ(timerColour(WireType::Yellow), (Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
    EXPECT_EQ(timerColour(WireType::Green), (Color{0, 1, 0, 1}));
}

TEST(Bomb, OnlyTheWireOfTheTimersColourDefusesIt) {
    for (int right = 0; right < 3; ++right) {
        for (int cut = 0; cut < 3; ++cut) {
            SCOPED_TRACE(std::string(wireNames[right]) + " drawn, " + wireNames[cut] + " cut");
            // Each of the nine pairings gets a fresh engine, so the counters and the log hold
            // nothing from the pairing before.
            BombScreen b;
            b.attemptWith(static_cast<WireType>(right));
            b.dragCuttersTo(static_cast<WireType>(cut));
            EXPECT_EQ(b.diffused, right == cut ? 1 : 0);
            EXPECT_EQ(b.exploded, right == cut ? 0 : 1);
            EXPECT_TRUE(b.log().contains(right == cut ? "Bomb is diffused" : "Boom!"));
            EXPECT_EQ(b.cutters(), b.rect(wireNames[cut]).anchoredPosition);  // the tool rests on the wire
        }
    }
}

TEST(Bomb, OneOutcomePerAttemptAndANewAttemptTakesACutAgain) {
    BombScreen b;
    b.attemptWith(WireType::Green);
    b.dragCuttersTo(WireType::Red);
    ASSERT_EQ(b.exploded, 1);
    // The right wire is tried after the explosion too: a late correct cut must not turn the
    // outcome round.
    b.dragCuttersTo(WireType::Green);
    b.dragCuttersTo(WireType::Yellow);
    EXPECT_EQ(b.diffused, 0);
    EXPECT_EQ(b.exploded, 1);
    const Vec2 start(b.get<CuttingWrench>("BombScreen/Screen/Case/Cutters").startingPos);
    EXPECT_EQ(b.cutters(), start) << "a drop after the outcome leaves the tool where it sprang back to";

    b.attemptWith(WireType::Green);
    EXPECT_EQ(b.cutters(), start);
    b.dragCuttersTo(WireType::Green);
    EXPECT_EQ(b.diffused, 1);
}

TEST(Bomb, LettingGoAwayFromTheWiresPutsTheToolBack) {
    BombScreen b;
    b.attemptWith(WireType::Red);
    const Vec2 start = b.cutters();
    // The offset ends the drag clear of the wires, so neither outcome is counted and the tool goes
    // back.
    b.drag(b.onScreen("Cutters"), b.onScreen("Cutters") + Vec2(420, 150));
    EXPECT_EQ(b.cutters(), start);
    EXPECT_EQ(b.diffused + b.exploded, 0);
    // Without raycasts blocked again the pointer would pass through the tool and it could not be
    // picked up a second time.
    EXPECT_TRUE(b.get<CanvasGroup>("BombScreen/Screen/Case/Cutters").blocksRaycasts);
}

TEST(Bomb, TheToolFollowsThePointerAtAnyScreenSize) {
    BombScreen b;
    b.attemptWith(WireType::Red);
    const Vec2 small = screen / 2.0f;  // a canvas unit is half a pixel
    const Vec2 start = b.cutters();
    // The middle of the small screen is (480, 270), and the tool's offset from it is halved as
    // well, so the press lands on the tool.
    const Vec2 from = small / 2.0f + start / 2.0f;
    b.pointers().press(mousePointer, from, small);
    b.pointers().move(mousePointer, from + Vec2(10, 5), small);
    b.pointers().move(mousePointer, from + Vec2(100, 50), small);
    // The pointer has gone (100, 50) pixels since the press, which is (200, 100) canvas units. The
    // short first move is part of that sum, so nothing of the way is lost when the drag begins.
    EXPECT_EQ(b.cutters(), start + Vec2(200, 100));
    // While it is dragged the tool lets raycasts through, so that the wire underneath can receive
    // the drop.
    EXPECT_FALSE(b.get<CanvasGroup>("BombScreen/Screen/Case/Cutters").blocksRaycasts);
    b.pointers().release(mousePointer, from + Vec2(100, 50), small);
    EXPECT_EQ(b.cutters(), start);
}

TEST(Bomb, NothingButTheToolCutsAWire) {
    BombScreen b;
    b.attemptWith(WireType::Red);
    SceneObject& lookPad = b.activeScene().createObject("LookPad");
    PointerEvent drop;
    drop.dragged = &lookPad;
    // The drop is handed straight to the wire, first with an object that is no cutting tool and
    // then with none at all. Neither may use up the attempt, which takesCut confirms.
    b.wire(WireType::Red).onDrop(drop);
    drop.dragged = nullptr;
    b.wire(WireType::Red).onDrop(drop);
    EXPECT_EQ(b.diffused + b.exploded, 0);
    EXPECT_TRUE(b.ui->takesCut());
}

TEST(Bomb, ArrowsChooseAWireAndReturnCutsIt) {
    BombScreen b;
    b.attemptWith(WireType::Yellow);
    b.key(KeyCode::Return);  // nothing chosen yet
    EXPECT_EQ(b.diffused + b.exploded, 0);
    // With nothing chosen, the right arrow begins at Red. Left from there wraps round to Green,
    // and left again reaches Yellow, the wire drawn for this attempt.
    b.key(KeyCode::RightArrow);
    EXPECT_EQ(b.ui->selectedWire(), &b.wire(WireType::Red));
    EXPECT_FLOAT_EQ(b.cutters().x, b.rect("Red").anchoredPosition.x);  // the tool hovers over the choice
    b.key(KeyCode::LeftArrow);
    EXPECT_EQ(b.ui->selectedWire(), &b.wire(WireType::Green));  // round to the last
    b.key(KeyCode::LeftArrow);
    // Moving the choice over the wires cuts nothing; only Return does.
    EXPECT_EQ(b.diffused + b.exploded, 0);
    b.key(KeyCode::Return);
    EXPECT_EQ(b.diffused, 1);
    EXPECT_EQ(b.exploded, 0);
    EXPECT_EQ(b.cutters(), b.rect("Yellow").anchoredPosition);
}

TEST(Bomb, ThePadsStickChoosesAndSouthCuts) {
    BombScreen b;
    b.attemptWith(WireType::Green);
    for (int i = 0; i < 3; ++i) {  // each push past half way is one step
        b.pad().setStick(GamepadStick::Left, {0.9f, 0});
        // The stick is held for two frames yet moves the choice once, and it must come back to the
        // middle before the next push counts. Three pushes go from no choice to Red, Yellow and
        // Green.
        b.frames(2);
        b.pad().setStick(GamepadStick::Left, {0, 0});
        b.frames(1);
    }
    EXPECT_EQ(b.ui->selectedWire(), &b.wire(WireType::Green));
    b.pad().press(GamepadButton::South);
    b.frames(1);
    b.pad().release(GamepadButton::South);
    b.frames(1);
    EXPECT_EQ(b.diffused, 1);
}

}  // namespace
