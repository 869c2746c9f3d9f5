// Enemy groups: hidden by their level, released together, reported defeated from the number of children.
#include <gtest/gtest.h>

#include "levels/EnemyGroup.h"
#include "levels/Level4.h"
#include "support/Probe.h"

using namespace test;
using namespace game;

namespace {

// The level names the group by path and the group has three children. That number is the
// threshold: no count is given in the scene.
TEST(EnemyGroup, TheLevelHidesItsGroupsAndTheGroupReportsOnTheThirdDefeatAndEveryLaterOne) {
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "test");
    SceneLoader(e).buildScene(json::parse(R"({"objects": [
      {"name": "Level", "components": [{"type": "Level4", "goals": [], "enemyGroups": ["Level/Gang"]}],
       "children": [{"name": "Gang", "components": [{"type": "EnemyGroup"}],
                     "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]}
    ]})"), "test.json", *scene);
    e.activateScene(std::move(scene));
    SceneObject& gang = *e.find("Level/Gang");
    EnemyGroup& group = *gang.getComponent<EnemyGroup>();
    // The children are hidden one by one through their own flags, and EnableEnemies must set each
    // of them again.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(gang.transform().child(i)->object().activeSelf()) << i;

    group.EnableEnemies();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(gang.transform().child(i)->object().activeSelf()) << i;

    int reports = 0;
    group.onEnemiesGroupDefeated.addListener([&] { ++reports; });
    group.EnemyBeaten();
    group.EnemyBeaten();
    EXPECT_EQ(reports, 0);
    // The third defeat matches the three children and reports. The count is not reset, so a fourth
    // call makes it 4, still at or past the threshold, and reports again. Listeners must therefore
    // expect more than one report.
    group.EnemyBeaten();
    EXPECT_EQ(reports, 1);
    group.EnemyBeaten();
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(group.enemiesBeaten, 4);
}

}  // namespace
