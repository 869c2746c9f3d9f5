/*
 * Builds one scene from JSON and plays a two-goal mission through it, so the listeners are the
 * ones the loader made from the data and not ones added in code. Activating the scene must show
 * the first goal's text, and beating the goons must carry the display on to the second. The same
 * scene checks that plain numbers reach L5 and that a UIRotate turns its object over time.
 */
#include <gtest/gtest.h>

#include "levels/GoalManager.h"
#include "levels/L1.h"
#include "levels/L5.h"
#include "levels/Level1.h"
#include "platform/data/SceneLoader.h"
#include "platform/ui/Ui.h"
#include "support/Probe.h"
#include "ui/UIRotate.h"

using namespace test;
using namespace game;

namespace {

// A level as the scene editor wires it: the objective's enable hook shows goal 0, the mission script's
// hook finishes it.
TEST(LevelWiring, AMissionWiredInSceneDataRunsThroughItsHooks) {
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "test");
    SceneLoader(e).buildScene(json::parse(R"({"objects": [
      {"name": "GoalDisplay", "components": [{"type": "GoalManager", "goalInfo": "GoalDisplay/Frame/Info",
                                              "goalGraphic": "GoalDisplay/Frame"}],
       "children": [{"name": "Frame", "active": false, "children": [{"name": "Info", "components": [{"type": "Text"}]}]}]},
      {"name": "Spinner", "components": [{"type": "UIRotate", "rot": [0, 0, 90]}]},
      {"name": "Level", "components": [
         {"type": "Level1", "goals": ["Level/Meet", "Level/Stop"], "currentGoal": 0},
         {"type": "Objective", "onEnable": [{"target": "Level/Meet", "component": "Transform", "operation": "SetActive",
                                             "argument": true}]},
         {"type": "L1", "onGoonsBeaten": [{"target": "Level", "component": "Level1", "operation": "CompleteCurrentGoal"}]},
         {"type": "L5", "goals": [], "numberOfBombsToBeFound": 2, "timeRemaining": 90, "countDowns": []}],
       "children": [{"name": "Meet", "components": [{"type": "Goal", "info": "Meet the Chief"}]},
                    {"name": "Stop", "components": [{"type": "Goal", "info": "Stop the two thugs"}]}]}
    ]})"), "test.json", *scene);
    // The engine takes the scene over here, so from now on the objects are reached through e.find.
    e.activateScene(std::move(scene));

    Text& info = *e.find("GoalDisplay")->transform().find("Frame/Info")->object().getComponent<Text>();
    EXPECT_EQ(info.text, "Meet the Chief");
    L1& script = *e.find("Level")->getComponent<L1>();
    // L1 raises its event at the second goon, so the first of these calls leaves the display as it
    // was.
    script.GoonBeaten();
    script.GoonBeaten();
    EXPECT_EQ(info.text, "Stop the two thugs");
    EXPECT_EQ(e.find("Level")->getComponent<L5>()->numberOfBombsToBeFound, 2);
    EXPECT_FLOAT_EQ(e.find("Level")->getComponent<L5>()->timeRemaining, 90.0f);
    e.frames(30);
    // 30 frames are half a second, so 22.5 degrees means a turn of 45 degrees a second, half the
    // figure in "rot". One frame is 0.75 degrees, which the tolerance covers.
    EXPECT_NEAR(e.find("Spinner")->transform().eulerAngles().z, 22.5f, 1.0f);
}

}  // namespace
