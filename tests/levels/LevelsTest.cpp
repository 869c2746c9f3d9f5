/*
 * Checks how a level walks through its goals and how the goal display follows. The link is
 * indirect: switching a goal object on makes its text appear on the current GoalManager, and
 * CompleteCurrentGoal switches one goal off and the next one on. The tests therefore work through
 * object activation and read the display. The fixture leaves the level inactive, and each test
 * that needs its start-up behaviour has to activate it.
 */
#include <gtest/gtest.h>

#include "levels/Goal.h"
#include "levels/GoalManager.h"
#include "levels/Level1.h"
#include "levels/Objective.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"

using namespace test;
using namespace game;

namespace {

// A goal display and an inactive level with three goals, as the level manager finds it.
struct LevelFixture : ::testing::Test {
    TestEngine e;
    SceneObject& display = e.instantiateEmpty("GoalDisplay");
    // The display is active, so adding the component makes it GoalManager::Instance at once,
    // without a frame in between.
    GoalManager& goalManager = display.addComponent<GoalManager>();
    SceneObject& level = e.instantiateEmpty("Level");
    Level1* levelClass = nullptr;
    Objective* objective = nullptr;
    std::vector<Goal*> goals;
    int enables = 0;

    LevelFixture() {
        SceneObject& frame = e.instantiateEmpty("Frame", &display.transform());
        frame.setActive(false);
        goalManager.goalGraphic = &frame;
        goalManager.goalInfo = &e.instantiateEmpty("Info", &frame.transform()).addComponent<Text>();

        // Switched off before the components and goals go in, so that the level starts up only
        // when a test activates it, with its goal list already filled.
        level.setActive(false);
        levelClass = &level.addComponent<Level1>();
        objective = &level.addComponent<Objective>();
        objective->onEnable.addListener([this] { ++enables; });
        for (const char* info : {"Meet the Chief", "Stop the two thugs", "Report back"}) {
            Goal& g = e.instantiateEmpty(info, &level.transform()).addComponent<Goal>();
            g.info = info;
            goals.push_back(&g);
            levelClass->goals.emplace_back(&g);
        }
    }

    std::string shownText() const { return goalManager.goalInfo->text; }
    bool graphicShown() const { return goalManager.goalGraphic->activeSelf(); }
    // Counts each goal's own switch, which does not depend on whether the level above it is
    // active.
    int activeGoals() const {
        int n = 0;
        for (Goal* g : goals) n += g->object().activeSelf();
        return n;
    }
};

TEST_F(LevelFixture, GoalsAreShownOneAfterAnotherUntilTheGraphicIsHidden) {
    level.setActive(true);
    EXPECT_EQ(enables, 1);
    // The goal objects were created switched on. The level's creation step has switched them off,
    // and the first goal does not come on by itself.
    EXPECT_EQ(activeGoals(), 0);
    EXPECT_FALSE(graphicShown());
    EXPECT_EQ(shownText(), "");

    goals[0]->object().setActive(true);  // as the scene's hook does when the mission starts
    EXPECT_TRUE(graphicShown());
    EXPECT_EQ(shownText(), "Meet the Chief");

    levelClass->CompleteCurrentGoal();
    EXPECT_EQ(shownText(), "Stop the two thugs");
    EXPECT_FALSE(goals[0]->object().activeSelf());
    levelClass->CompleteCurrentGoal();
    EXPECT_EQ(shownText(), "Report back");
    EXPECT_EQ(activeGoals(), 1);

    levelClass->CompleteCurrentGoal();
    EXPECT_FALSE(graphicShown());
    EXPECT_EQ(activeGoals(), 0);
    // The index stops one past the last goal, 0, 1, 2 and then 3, and stays there.
    EXPECT_EQ(levelClass->currentGoal, 3);
    EXPECT_EQ(shownText(), "Report back");  // the finished goal's text stays behind the hidden graphic

    levelClass->CompleteCurrentGoal();  // no goal left: nothing happens
    EXPECT_EQ(levelClass->currentGoal, 3);
    EXPECT_FALSE(graphicShown());
}

TEST_F(LevelFixture, ALevelWithoutGoalsIgnoresCompleteCurrentGoal) {
    // Emptied before activation, so the creation step meets the empty list too.
    levelClass->goals.clear();
    level.setActive(true);
    levelClass->CompleteCurrentGoal();
    EXPECT_EQ(levelClass->currentGoal, 0);
}

TEST_F(LevelFixture, ToggleGoalTwiceRestoresTheGoalText) {
    level.setActive(true);
    goals[0]->object().setActive(true);
    SceneObject& info = goalManager.goalInfo->object();
    goalManager.ToggleGoal();
    EXPECT_FALSE(info.activeSelf());
    goalManager.ToggleGoal();
    EXPECT_TRUE(info.activeSelf());

    goalManager.SetGoalActive(false);
    EXPECT_FALSE(info.activeSelf());
    // After these two calls the text's own switch is on but its frame is hidden. A toggle that
    // looked at the text's own switch would turn it off here.
    goalManager.SetGoalActive(true);
    goalManager.SetGoalGraphic(false);
    goalManager.ToggleGoal();  // toggles by what is visible: the text under a hidden frame is switched on
    EXPECT_TRUE(info.activeSelf());
}

TEST_F(LevelFixture, InitRunsTheEnableHookAgainWithoutReactivatingTheLevel) {
    level.setActive(true);
    // Works as a marker: a second run of the creation step would switch this goal off again.
    goals[0]->object().setActive(true);
    objective->init();
    EXPECT_EQ(enables, 2);
    EXPECT_TRUE(goals[0]->object().activeSelf());  // the level's creation step did not run again
}

TEST_F(LevelFixture, TheNewestGoalDisplayWins) {
    SceneObject& second = e.instantiateEmpty("SecondDisplay");
    GoalManager& newer = second.addComponent<GoalManager>();
    EXPECT_EQ(GoalManager::Instance.get(), &newer);
    e.destroy(second);
    e.frames(1);
    // Instance does not fall back to the fixture's display, although that one still exists.
    EXPECT_FALSE(GoalManager::Instance);
    level.setActive(true);
    goals[0]->object().setActive(true);  // no display: the goal shows nowhere and nothing breaks
    EXPECT_EQ(shownText(), "");
}

}  // namespace
