#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "levels/Objective.h"
#include "support/Probe.h"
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
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ObjectiveFixture, TheFailureHookRunsBeforeTheFailurePanel) {
    objective.onFailed.addListener([this] { seen.push_back("hook:" + state()); });
    objective.ObjectiveFailed();
    seen.push_back("after:" + state());
    EXPECT_EQ(seen, (std::vector<std::string>{"hook: running", "after:fail panel paused"}));
}

TEST_F(ObjectiveFixture, WithoutAHubOnlyTheHookRuns) {
    e.destroy(hub.object());
    e.frames(1);
    objective.onComplete.addListener([this] { seen.push_back("hook"); });
    objective.ObjectiveComplete();
    EXPECT_EQ(seen, std::vector<std::string>{"hook"});
    EXPECT_FALSE(ui.ObjectiveCompletePanel->activeSelf());
}

}  // namespace
