// The Carnival Challenge mission in the shipped Gameplay scene, played through the keyboard: the game keeper's
// talk opens the throw range; a throw while the arc ends in the hoop scores and a wide one misses, each landing
// brings the next ball; five of ten win the prize, fewer fail the level.
#include <gtest/gtest.h>

#include <cmath>

#include "interaction/basketBallScore.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "player/ProjectileMotion.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

constexpr const char* level = "Levels/8 Carnival Challenge";

struct Carnival : ::testing::Test {
    GameEngine e;

    Carnival() {
        e.addRunSystems();
        e.prefs().setInt("Level", 8);
        e.scenes().loadNow("Gameplay");
        e.frames(6 * 60);  // past the opening shot
    }
    std::string path(const std::string& p) { return std::string(level) + "/" + p; }
    // Space as the keyboard gives it: to the touch input (the throw button's key) and the engine's keyboard.
    void tap(KeyCode k) {
        e.pressKey(k);
        e.frames(1);
        e.releaseKey(k);
        e.frames(1);
    }
    std::string goal() { return e.get<Text>("HUD/Canvas/Goal/Text").text; }
    ProjectileMotion& launcher() { return e.get<ProjectileMotion>(path("Range/Launcher")); }
    basketBallScore& score() { return e.get<basketBallScore>(path("Range/Score")); }
    void stepInto(const std::string& zone) {
        e.at("Hero").transform().setPosition(e.at(path(zone)).transform().position() - Vec3{0, 1, 0});
        e.frames(10);
    }
    void talkToTheKeeper() {
        stepInto("Story/Talk Zone");
        for (int line = 0; line < 3; ++line) {
            e.frames(30);
            tap(KeyCode::Return);
        }
        e.frames(60);
    }
    // Waits for the next ball, then throws when the swaying end of the arc is within (or beyond) `offset` of
    // the hoop's centre, and lets the ball land.
    void throwAt(bool onTheHoop) {
        for (int i = 0; i < 600 && !launcher().debugPath; ++i) e.frames(1);
        ASSERT_TRUE(launcher().debugPath) << "a ball waits";
        const float hoop = e.at(path("Range/Hoop")).transform().position().x;
        for (int i = 0; i < 600; ++i) {
            const float off = std::abs(launcher().target->transform().position().x - hoop);
            if (onTheHoop ? off < 0.1f : off > 1.2f) break;
            e.frames(1);
        }
        tap(KeyCode::Space);
        e.frames(150);
    }
};

TEST_F(Carnival, TheKeepersTalkOpensTheRangeAndEachThrowUsesOneTurnScoringOnlyInTheHoop) {
    EXPECT_EQ(goal(), "Talk to the game keeper");
    EXPECT_FALSE(e.at(path("Range")).activeSelf());
    talkToTheKeeper();
    EXPECT_EQ(goal(), "Score 5 of 10 throws");
    EXPECT_TRUE(e.at(path("Range/Canvas/Throw")).activeInHierarchy());
    EXPECT_EQ(basketBallScore::numberOfTurns, 10);

    throwAt(true);
    EXPECT_EQ(basketBallScore::numberOfTurns, 9) << "Space is the throw button's key too: still one throw";
    EXPECT_EQ(score().score, 1);
    EXPECT_EQ(e.get<Text>(path("Range/Canvas/Board/Score Value")).text, "1");

    throwAt(false);
    EXPECT_EQ(basketBallScore::numberOfTurns, 8);
    EXPECT_EQ(score().score, 1);
    EXPECT_TRUE(launcher().debugPath) << "the miss brought the next ball";
    EXPECT_EQ(e.get<Text>(path("Range/Canvas/Board/Turns Value")).text, "8");
}

// Space reaches both the launcher's own key check and the Throw button's key: with the launcher updated after
// the button (switched off and on, as a reordered level file would have it) the press is still one throw.
TEST_F(Carnival, OneSpaceIsOneThrowWhicheverOfLauncherAndButtonUpdatesFirst) {
    talkToTheKeeper();
    launcher().setEnabled(false);
    launcher().setEnabled(true);
    throwAt(true);
    EXPECT_EQ(basketBallScore::numberOfTurns, 9);
}

TEST_F(Carnival, FiveOfTenWinThePrize) {
    talkToTheKeeper();
    for (int i = 0; i < 10; ++i) throwAt(i < 5);
    EXPECT_EQ(score().score, 5);
    EXPECT_FALSE(e.at(path("Range/Launcher")).activeSelf()) << "no more balls";
    EXPECT_EQ(goal(), "Collect your prize");
    stepInto("Prize/Prize Zone");
    tap(KeyCode::E);
    EXPECT_TRUE(e.at("HUD/BehaviourCanvas/ObjectiveCompletePanel").activeInHierarchy());
}

TEST_F(Carnival, FewerThanFiveFailTheLevel) {
    talkToTheKeeper();
    for (int i = 0; i < 10; ++i) throwAt(i < 4);
    EXPECT_EQ(score().score, 4);
    EXPECT_TRUE(e.at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeInHierarchy());
}

}  // namespace
