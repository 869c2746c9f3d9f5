/*
 * Covers the kill and fire counters of L1 to L4 and the bomb hunt of L5, which ties goals,
 * checkpoints and a countdown together. Each script counts calls and raises an event at its own
 * threshold. In the bomb hunt, StartTimer only sets the clock going and shows its frame; the loss
 * of time, the label texts and the expiry come with the engine's frames, so the tests step frames
 * before they read a label. InitGoals comes first, because it puts goals and checkpoints into
 * their hidden starting state.
 */
#include <gtest/gtest.h>

#include "levels/Goal.h"
#include "levels/GoalManager.h"
#include "levels/L1.h"
#include "levels/L2.h"
#include "levels/L3.h"
#include "levels/L4.h"
#include "levels/L5.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;
using namespace game;

namespace {

// One second is added before the split into minutes and seconds: 59.5 becomes 60.5 and shows
// 01:00, and -0.5 becomes 0.5 and shows 00:00. Below that the parts turn negative separately: -4
// becomes -3, whose minutes round down to -1 while the seconds keep the remainder -3.
TEST(DisplayTime, CountsUpOneSecondAndPadsToTwoDigits) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c : {Case{600, "10:01"}, Case{59.5f, "01:00"}, Case{0.2f, "00:01"}, Case{-0.5f, "00:00"},
                          Case{0, "00:01"}, Case{6000, "100:01"}, Case{-4, "-01:-03"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(L5::DisplayTime(c.seconds), c.shown);
    }
}

TEST(MissionCounters, EachScriptFiresAtItsOwnCount) {
    TestEngine e;
    SceneObject& o = e.instantiateEmpty("Mission");
    auto& l1 = o.addComponent<L1>();
    auto& l2 = o.addComponent<L2>();
    auto& l3 = o.addComponent<L3>();
    auto& l4 = o.addComponent<L4>();
    // Only L4 gets its threshold from outside; the others fire at 2, 2 and 6 without any set-up.
    l4.targetNumberOfEnemiesBeaten = 3;
    std::vector<std::vector<int>> firedAt(4);
    // Each listener stores the counter as it stands during the event, which shows how often the
    // event fires and that the count goes up first.
    l1.onGoonsBeaten.addListener([&] { firedAt[0].push_back(l1.numberOfGoonsBeaten); });
    l2.onAllEnemiesBeaten.addListener([&] { firedAt[1].push_back(l2.midGameEnemiesBeaten); });
    l3.onAllFiresExtinguished.addListener([&] { firedAt[2].push_back(l3.firesExtinguished); });
    l4.onAllEnemiesBeaten.addListener([&] { firedAt[3].push_back(l4.enemyBeaten); });
    for (int i = 0; i < 7; ++i) {
        l1.GoonBeaten();
        l2.EnemyBeaten();
        l3.FireExtinguished();
        l4.EnemyBeaten();
    }
    EXPECT_EQ(firedAt[0], (std::vector<int>{2}));  // the second goon only
    // Unlike L1, the other three fire again on every call past the threshold, so whatever listens
    // to them must bear repeats.
    EXPECT_EQ(firedAt[1], (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(firedAt[2], (std::vector<int>{6, 7}));
    EXPECT_EQ(firedAt[3], (std::vector<int>{3, 4, 5, 6, 7}));
}

// The bomb hunt: five goals, three checkpoints, two countdown labels and the goal display.
struct BombHunt : ::testing::Test {
    TestEngine e;
    SceneObject& display = e.instantiateEmpty("GoalDisplay");
    GoalManager& goalManager = display.addComponent<GoalManager>();
    SceneObject& mission = e.instantiateEmpty("Mission");
    L5& l5 = mission.addComponent<L5>();
    std::vector<SceneObject*> checkPoints;
    int bombsFoundFired = 0;
    int runOutFired = 0;

    BombHunt() {
        SceneObject& frame = e.instantiateEmpty("Frame", &display.transform());
        goalManager.goalGraphic = &frame;
        goalManager.goalInfo = &e.instantiateEmpty("Info", &frame.transform()).addComponent<Text>();
        for (int i = 0; i < 5; ++i) {
            Goal& g = e.instantiateEmpty("Goal" + std::to_string(i), &mission.transform()).addComponent<Goal>();
            g.info = "goal " + std::to_string(i);
            l5.goals.emplace_back(&g);
        }
        for (int i = 0; i < 3; ++i) {
            checkPoints.push_back(&e.instantiateEmpty("CheckPoint" + std::to_string(i)));
            l5.checkPoints.emplace_back(checkPoints.back());
        }
        SceneObject& container = e.instantiateEmpty("Countdown");
        // Hidden at the start, so that a visible countdown is the work of StartTimer.
        container.setActive(false);
        l5.countDownContainer = &container;
        for (const char* name : {"TimeA", "TimeB"})
            l5.countDowns.emplace_back(&e.instantiateEmpty(name, &container.transform()).addComponent<Text>());
        l5.onAllBombFound.addListener([this] { ++bombsFoundFired; });
        l5.onTimerRunOut.addListener([this] { ++runOutFired; });
        // Goals and checkpoints were created switched on; this call hides them, so each test
        // starts with none showing.
        l5.InitGoals();
        e.frames(1);
    }

    std::vector<bool> checkPointsShown() const {
        std::vector<bool> shown;
        for (SceneObject* c : checkPoints) shown.push_back(c->activeSelf());
        return shown;
    }
    std::string label(int i) const { return l5.countDowns[i]->text; }
};

TEST_F(BombHunt, InitGoalsHidesGoalsAndCheckPoints) {
    for (const auto& g : l5.goals) EXPECT_FALSE(g->object().activeSelf());
    EXPECT_EQ(checkPointsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(goalManager.goalGraphic->activeSelf());
}

TEST_F(BombHunt, InitGoalsOnAnEmptyListHidesOnlyTheGoalGraphic) {
    l5.goals.clear();
    // Switched on first, so that hiding the checkpoints would be noticed. It stays on, which shows
    // that an empty goal list skips that step.
    l5.EnableCheckPoint(2);
    l5.InitGoals();
    EXPECT_FALSE(goalManager.goalGraphic->activeSelf());
    EXPECT_EQ(checkPointsShown(), (std::vector<bool>{false, false, true}));
}

TEST_F(BombHunt, EnableCheckPointShowsOnlyThatOneAndIgnoresIndicesOutsideTheList) {
    l5.EnableCheckPoint(1);
    EXPECT_EQ(checkPointsShown(), (std::vector<bool>{false, true, false}));
    // These are one past the end, far past it and below zero. Checkpoint 1 must stay up, so the
    // index has to be checked before the other checkpoints are hidden.
    for (int outside : {3, 7, -1}) {
        l5.EnableCheckPoint(outside);
        EXPECT_EQ(checkPointsShown(), (std::vector<bool>{false, true, false})) << outside;
    }
    l5.EnableCheckPoint(0);
    EXPECT_EQ(checkPointsShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(BombHunt, TheFourthBombStopsTheCountdownAndFiresOnce) {
    l5.goals[0]->object().setActive(true);
    l5.StartTimer();
    EXPECT_TRUE(l5.countDownContainer->activeSelf());
    e.frames(1);
    // With the added second, a remaining time from 599 up to but not including 600 reads 10:00.
    EXPECT_EQ(label(0), "10:00");
    EXPECT_EQ(label(1), "10:00");
    // Each bomb also completes a goal, so three bombs lead from goal 0 to goal 3 and the fourth to
    // goal 4.
    for (int bomb = 1; bomb <= 3; ++bomb) l5.BombFound();
    EXPECT_TRUE(l5.timerIsRunning);
    EXPECT_EQ(goalManager.goalInfo->text, "goal 3");
    EXPECT_EQ(bombsFoundFired, 0);

    // One frame later about 300.48 s remain; with the added second that is 301.48, shown as 05:01.
    l5.timeRemaining = 300.5f;
    e.frames(1);
    EXPECT_EQ(label(0), "05:01");
    l5.BombFound();
    EXPECT_FALSE(l5.timerIsRunning);
    EXPECT_EQ(bombsFoundFired, 1);
    EXPECT_EQ(goalManager.goalInfo->text, "goal 4");  // the last goal: defuse
    const float stoppedAt = l5.timeRemaining;
    e.frames(120);
    EXPECT_EQ(l5.timeRemaining, stoppedAt);
    EXPECT_EQ(label(0), "05:01");
    EXPECT_TRUE(l5.countDownContainer->activeSelf());  // the frame stays up with its last text
}

TEST_F(BombHunt, TheLastFramesOfTheCountdown) {
    struct Case {
        float start;
        std::vector<std::string> shown;  // the label after each of three frames of 0.25 s
    };
    // Landing exactly on zero still shows 00:01; landing below zero shows 00:00. The frame after that
    // handles the expiry and the labels keep their text.
    for (const Case& c : {Case{0.5f, {"00:01", "00:01", "00:01"}}, Case{0.375f, {"00:01", "00:00", "00:00"}}}) {
        SCOPED_TRACE(c.start);
        // Both cases share one fixture, so the count from the first must not leak into the second.
        runOutFired = 0;
        l5.timeRemaining = c.start;
        l5.StartTimer();
        std::vector<std::string> shown;
        std::vector<int> firedAfter;
        // From 0.5 the frames leave 0.25 and then 0. From 0.375 they leave 0.125 and then -0.125,
        // which the added second turns into 0.875. Quarter seconds are exact in a float, so the
        // first case truly lands on zero.
        for (int frame = 0; frame < 3; ++frame) {
            e.runFrames(1, 0.25f);
            shown.push_back(label(1));
            firedAfter.push_back(runOutFired);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(firedAfter, (std::vector<int>{0, 0, 1}));
        // The expiry also sets the time back to zero, as the second case had reached -0.125.
        EXPECT_EQ(l5.timeRemaining, 0.0f);
        EXPECT_FALSE(l5.timerIsRunning);
        EXPECT_TRUE(e.log().contains("Time has run out!"));
        e.runFrames(4, 0.25f);
        EXPECT_EQ(runOutFired, 1);
    }
}

TEST_F(BombHunt, HiddenLabelsAreNotUpdatedAndStopTimerHidesTheFrame) {
    l5.countDowns[0]->object().setActive(false);
    l5.StartTimer();
    e.frames(1);
    EXPECT_EQ(label(0), "");
    EXPECT_EQ(label(1), "10:00");
    // Unlike the fourth bomb, which leaves the frame up, StopTimer hides it.
    l5.StopTimer();
    EXPECT_FALSE(l5.countDownContainer->activeSelf());
    const float stoppedAt = l5.timeRemaining;
    e.frames(30);
    EXPECT_EQ(l5.timeRemaining, stoppedAt);
    l5.StartTimer();  // resumes with the time that remains
    e.frames(1);
    EXPECT_LT(l5.timeRemaining, stoppedAt);
}

}  // namespace
