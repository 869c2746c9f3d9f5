// The Countdown mission's bomb in the shipped Gameplay scene: the last bomb found opens the wire-cutting screen,
// its outcome ends the level, and the end panel is worked by keyboard and pad.
#include <gtest/gtest.h>

#include "interaction/BombUI.h"
#include "levels/L5.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

struct Countdown : ::testing::Test {
    GameEngine e;
    TouchInput* input = nullptr;

    Countdown() {
        e.addRunSystems();
        input = e.system<TouchInput>();
        e.prefs().setInt("Level", 4);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    void tap(KeyCode k) {
        e.pressKey(k);
        e.frames(1);
        e.releaseKey(k);
        e.frames(1);
    }
    void findEveryBomb() {
        for (int i = 0; i < 4; ++i) e.get<L5>("Levels/4 Countdown").BombFound();
        e.frames(1);
    }
    // Chooses the wire `offset` places after the drawn one with the arrows and cuts it with Return.
    void cut(int offset) {
        const int wire = (static_cast<int>(e.get<BombUI>("HUD/BombScreen").currentWire) + offset) % 3;
        for (int i = 0; i <= wire; ++i) tap(KeyCode::RightArrow);
        tap(KeyCode::Return);
    }
};

TEST_F(Countdown, TheLastBombOpensTheScreenWithTheControlsOff) {
    SceneObject& screen = e.at("HUD/BombScreen/Screen");
    EXPECT_FALSE(screen.activeInHierarchy());
    findEveryBomb();
    EXPECT_TRUE(screen.activeInHierarchy());
    EXPECT_TRUE(input->suspended());
}

TEST_F(Countdown, TheRightWireCompletesTheLevelAndTheKeyboardRestartsIt) {
    findEveryBomb();
    cut(0);
    EXPECT_TRUE(e.log().contains("Bomb is diffused"));
    EXPECT_FALSE(e.at("HUD/BombScreen/Screen").activeInHierarchy());
    EXPECT_FALSE(input->suspended());
    const std::string panel = "HUD/BehaviourCanvas/ObjectiveCompletePanel";
    ASSERT_TRUE(e.at(panel).activeInHierarchy());
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.001f);
    MenuNavigator& nav = e.get<MenuNavigator>(panel);
    EXPECT_EQ(nav.chosen(), &e.get<Button>(panel + "/DoubleReward"));
    for (int i = 0; i < 3; ++i) tap(KeyCode::DownArrow);
    EXPECT_EQ(nav.chosen(), &e.get<Button>(panel + "/Restart"));
    EXPECT_TRUE(e.at(panel + "/Highlight").activeInHierarchy());
    tap(KeyCode::Return);
    EXPECT_TRUE(e.at("HUD/BehaviourCanvas/LoadingScreen").activeInHierarchy()) << "restarting";
}

TEST_F(Countdown, AWrongWireFailsTheLevelAndThePadRestartsIt) {
    findEveryBomb();
    cut(1);
    EXPECT_TRUE(e.log().contains("Boom!"));
    ASSERT_TRUE(e.at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
    EXPECT_FALSE(e.at("HUD/BehaviourCanvas/ObjectiveCompletePanel").activeInHierarchy());
    GamepadSource& pad = *input->source<GamepadSource>();
    pad.press(GamepadButton::South);
    e.frames(1);
    pad.release(GamepadButton::South);
    e.frames(1);
    EXPECT_TRUE(e.at("HUD/BehaviourCanvas/LoadingScreen").activeInHierarchy());
}

// An idle hero: the countdown runs out and fails the level (a short timer stands in for the ten minutes).
TEST_F(Countdown, TheTimerRunningOutFailsAnIdleHero) {
    L5& hunt = e.get<L5>("Levels/4 Countdown");
    ASSERT_TRUE(hunt.timerIsRunning);
    hunt.timeRemaining = 2;
    e.frames(60);
    EXPECT_FALSE(e.at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
    e.frames(90);
    EXPECT_TRUE(e.log().contains("Time has run out!"));
    EXPECT_TRUE(e.at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
}

}  // namespace
