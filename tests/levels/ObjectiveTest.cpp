/*
 * Checks what an objective does when a level ends and what the trace records of it. The objective
 * reaches the HUD through the GameManager hub, so the fixture builds both and links them by hand.
 * Order is the main point: the level's own hook runs while the game is still running, and only
 * then does the panel appear and time slow down. The tests see this by taking state() once inside
 * the hook and once after the call.
 */
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "levels/Goal.h"
#include "levels/Objective.h"
#include "platform/core/Trace.h"
#include "support/Probe.h"
#include "support/Program.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

// A level's objective with a hub whose HUD has both end-of-level panels.
struct ObjectiveFixture : ::testing::Test {
    TestEngine e;
    GameManager& hub = e.instantiateEmpty("GameManager").addComponent<GameManager>();
    UIManager& ui = e.instantiateEmpty("HUD").addComponent<UIManager>();
    CameraManager& cameras = e.instantiateEmpty("Cameras").addComponent<CameraManager>();
    Objective& objective = e.instantiateEmpty("Level").addComponent<Objective>();
    std::vector<std::string> seen;

    ObjectiveFixture() {
        hub.uIManager = &ui;
        hub.cameraManager = &cameras;
        // Each HUD field gets its own object, switched off, so a panel found on later was switched
        // on by the code under test.
        for (auto [name, field] : {std::pair{"Canvas", &ui.canvas}, std::pair{"BehaviourCanvas", &ui.behaviourCanvas},
                                   std::pair{"CompletePanel", &ui.ObjectiveCompletePanel},
                                   std::pair{"FailPanel", &ui.ObjectiveFailPanel}, std::pair{"Crosshair", &ui.crosshair}}) {
            *field = &e.instantiateEmpty(name, &ui.transform());
            (*field)->setActive(false);
        }
        e.frames(1);
    }

    // What the player sees at the moment of a call.
    std::string state() const {
        // Both panels go into the text, so a wrong or second panel would show in the comparison.
        // Any time scale below 1 counts as paused, because a pause need not be exactly 0.
        return std::string(ui.ObjectiveCompletePanel->activeSelf() ? "complete panel" : "") +
               (ui.ObjectiveFailPanel->activeSelf() ? "fail panel" : "") +
               (e.time().timeScale < 1 ? " paused" : " running");
    }
};

TEST_F(ObjectiveFixture, TheCompletionHookRunsBeforeThePanelAndThePause) {
    objective.onComplete.addListener([this] { seen.push_back("hook:" + state()); });
    objective.ObjectiveComplete();
    seen.push_back("after:" + state());
    EXPECT_EQ(seen, (std::vector<std::string>{"hook: running", "after:complete panel paused"}));
    objective.ObjectiveComplete();  // not guarded: a second call runs everything again
    // The first round left two entries, hook and after; the second hook adds the third.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ObjectiveFixture, TheFailureHookRunsBeforeTheFailurePanel) {
    objective.onFailed.addListener([this] { seen.push_back("hook:" + state()); });
    objective.ObjectiveFailed();
    seen.push_back("after:" + state());
    EXPECT_EQ(seen, (std::vector<std::string>{"hook: running", "after:fail panel paused"}));
}

TEST_F(ObjectiveFixture, WithoutAHubOnlyTheHookRuns) {
    // The HUD outlives the hub, so the panel can still be checked below.
    e.destroy(hub.object());
    e.frames(1);
    objective.onComplete.addListener([this] { seen.push_back("hook"); });
    objective.ObjectiveComplete();
    EXPECT_EQ(seen, std::vector<std::string>{"hook"});
    EXPECT_FALSE(ui.ObjectiveCompletePanel->activeSelf());
}

// The trace names each goal as it is shown and each outcome with the goal the player was on, so a scripted
// run can tell how far a level got.
TEST(ObjectiveTrace, GoalsAndOutcomesAreTracedWithTheirLevel) {
    TestEngine e;
    const std::filesystem::path file = testing::TempDir() + "objective-trace.jsonl";
    e.setTrace(std::make_unique<engine::Trace>(file));
    SceneObject& levels = e.instantiateEmpty("Levels");
    // This sibling gives the level under test the number 1 by place and by name, so a traced level
    // of 1 cannot be a mere default of 0.
    e.instantiateEmpty("0 First", &levels.transform());
    SceneObject& level = e.instantiateEmpty("1 Second", &levels.transform());
    Objective& objective = level.addComponent<Objective>();
    SceneObject& goalList = e.instantiateEmpty("Goals", &level.transform());
    for (const char* text : {"Fly up", "Land"}) {
        SceneObject& goal = e.instantiateEmpty(text, &goalList.transform());
        // Switched off before the Goal is added. Otherwise the goal would be shown, and traced,
        // before its text is set.
        goal.setActive(false);
        goal.addComponent<Goal>().info = text;
    }
    // Only the second goal is shown, so the index and the reason must come from the goal on show
    // and not from the start of the list.
    goalList.transform().child(1)->object().setActive(true);
    // There is no hub in this test, so the outcomes are traced even where no panel can appear.
    objective.ObjectiveFailed();
    objective.ObjectiveComplete();

    std::vector<nlohmann::json> outcomes;
    for (auto& line : readTrace(file))
        if (line["kind"] == "goal" || line["kind"] == "objective") {
            // Frame and time depend on when the line was written, so they are dropped before the
            // comparison.
            line.erase("frame");
            line.erase("time");
            outcomes.push_back(line);
        }
    EXPECT_EQ(outcomes, (std::vector<nlohmann::json>{
                            {{"kind", "goal"}, {"level", 1}, {"index", 1}, {"text", "Land"}},
                            {{"kind", "objective"}, {"level", 1}, {"result", "failed"}, {"reason", "Land"}},
                            {{"kind", "objective"}, {"level", 1}, {"result", "complete"}, {"reason", "Land"}}}));
}

}  // namespace
