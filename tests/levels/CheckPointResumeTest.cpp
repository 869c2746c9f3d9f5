// What a checkpoint restores when its level is resumed there: the goals before it done in both goal lists,
// only this checkpoint shown, its hook run and the hero on it facing its way; and the level files it rejects.
#include <gtest/gtest.h>

#include "levels/CheckPointResume.h"
#include "levels/L4.h"
#include "levels/Level4.h"
#include "support/Probe.h"

using namespace test;
using namespace game;

namespace {

// A level with three goals kept by a level class and a mission script, two checkpoints (the second resumes
// at goal 2 and, through its hook, removes the gunmen) and a hero.
json resumeScene(json secondCheckPoint) {
    // Builds Goal0 to Goal2, each an object with its own Goal component.
    json goals = json::array();
    for (int i = 0; i < 3; ++i)
        goals.push_back({{"name", "Goal" + std::to_string(i)}, {"components", {{{"type", "Goal"}, {"info", "goal"}}}}});
    // Both components get the same paths in the same order, so a goal has the same index in either
    // list and one resume must move both to the same number.
    const json goalList = {"Level/Goals/Goal0", "Level/Goals/Goal1", "Level/Goals/Goal2"};
    json level = {
        {"name", "Level"},
        {"components",
         {{{"type", "Level4"}, {"goals", goalList}},
          {{"type", "L4"}, {"goals", goalList}, {"checkPoints", {"Level/Checkpoints/Door", "Level/Checkpoints/Vault"}}}}},
        {"children",
         {{{"name", "Goals"}, {"children", goals}},
          {{"name", "Gunmen"}},
          {{"name", "Checkpoints"},
           {"children",
            {{{"name", "Door"},
              {"components", {{{"type", "CheckPointResume"}, {"goal", "Level/Goals/Goal1"}}}}},
             secondCheckPoint}}}}}};
    // The hero starts far from either checkpoint, so finding him at the vault proves he was moved.
    return {{"objects", {level, {{"name", "Hero"}, {"transform", {{"position", {0, 0, -22}}}}}}}};
}

// The checkpoint under test. Its place and its yaw of 90 degrees are what the hero must take on,
// and its hook switches the gunmen off, which gives the test a visible sign that the hook ran.
json vaultCheckPoint() {
    return {{"name", "Vault"},
            {"transform", {{"position", {70, 0.5f, 0}}, {"rotation", {0, 90, 0}}}},
            {"components",
             {{{"type", "CheckPointResume"},
               {"goal", "Level/Goals/Goal2"},
               {"onResume",
                {{{"target", "Level/Gunmen"}, {"component", "Transform"}, {"operation", "SetActive"}, {"argument", false}}}}}}}};
}

TEST(CheckPointResume, GoesOnAtItsGoalWithOnlyItselfShownItsHookRunAndTheHeroOnIt) {
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "test");
    // The scene is built first and activated afterwards. Ownership passes to the engine with the
    // move, so from there on objects are looked up through activeScene().
    SceneLoader(e).buildScene(resumeScene(vaultCheckPoint()), "test.json", *scene);
    e.activateScene(std::move(scene));
    SceneObject& level = *e.activeScene().find("Level");
    // Goal0 and the Door are switched on by hand so that the resume has something to hide.
    // Otherwise the checks below could pass without it doing anything.
    e.activeScene().find("Level/Goals/Goal0")->setActive(true);  // what the level's start shows
    e.activeScene().find("Level/Checkpoints/Door")->setActive(true);

    Transform& hero = e.activeScene().find("Hero")->transform();
    e.activeScene().find("Level/Checkpoints/Vault")->getComponent<CheckPointResume>()->Resume(level, &hero);

    // The vault resumes at Goal2, index 2, so goals 0 and 1 are behind it and hidden, and 2 is the
    // one shown.
    for (const char* goal : {"Level/Goals/Goal0", "Level/Goals/Goal1"}) EXPECT_FALSE(e.activeScene().find(goal)->activeSelf()) << goal;
    EXPECT_TRUE(e.activeScene().find("Level/Goals/Goal2")->activeSelf());
    EXPECT_EQ(level.getComponent<L4>()->currentGoal, 2);
    // The mission script and the level class each keep a count of their own. If just one moved,
    // the two would disagree about the current goal.
    EXPECT_EQ(level.getComponent<Level4>()->currentGoal, 2);
    EXPECT_FALSE(e.activeScene().find("Level/Checkpoints/Door")->activeSelf());
    EXPECT_TRUE(e.activeScene().find("Level/Checkpoints/Vault")->activeSelf());
    EXPECT_FALSE(e.activeScene().find("Level/Gunmen")->activeSelf());
    EXPECT_NEAR(glm::distance(hero.position(), Vec3(70, 0.5f, 0)), 0, 1e-4);
    // A yaw of 90 degrees turns the forward direction from +Z to +X.
    EXPECT_NEAR(glm::distance(hero.forward(), Vec3(1, 0, 0)), 0, 1e-4);  // facing on, along the checkpoint
}

TEST(CheckPointResume, AGoalOutsideTheLevelsListsLeavesTheGoalsAndSaysSo) {
    TestEngine e;
    json stray = vaultCheckPoint();
    // The first component is the CheckPointResume. "Stray" is a real object with a Goal, so the
    // file loads, and the mismatch shows only when Resume looks for it in the lists.
    stray["components"][0]["goal"] = "Stray";
    json document = resumeScene(stray);
    document["objects"].push_back({{"name", "Stray"}, {"components", {{{"type", "Goal"}, {"info", "elsewhere"}}}}});
    auto scene = std::make_unique<Scene>(e, "test");
    SceneLoader(e).buildScene(document, "test.json", *scene);
    e.activateScene(std::move(scene));
    e.activeScene().find("Level/Goals/Goal0")->setActive(true);

    // A null hero is passed because just the goals and the log matter here.
    e.activeScene().find("Level/Checkpoints/Vault")->getComponent<CheckPointResume>()->Resume(*e.activeScene().find("Level"), nullptr);
    EXPECT_TRUE(e.activeScene().find("Level/Goals/Goal0")->activeSelf());
    // Still at goal 0: an unknown goal does not move the count to some default position.
    EXPECT_EQ(e.activeScene().find("Level")->getComponent<L4>()->currentGoal, 0);
    EXPECT_TRUE(e.log().contains("checkpoint Vault of Level: its goal is in none of the level's goal lists"));
}

TEST(CheckPointResume, ALevelFileWithABadCheckPointDoesNotLoadAndNamesTheField) {
    struct Case {
        const char* what;
        json change;  // merged into the vault checkpoint's component
        const char* field;
        // Part of the expected message. An empty string is found in any text, so those cases check
        // the field and not the wording.
        const char* message;
    };
    // The target and component are valid here, so the operation is the one thing left to reject.
    const json badHook = {{{"target", "Level/Gunmen"}, {"component", "Transform"}, {"operation", "Explode"}}};
    for (const Case& c : {Case{"no goal", {{"goal", nullptr}}, "CheckPointResume.goal", "required field is not set"},
                          Case{"a goal that is not there", {{"goal", "Level/Goals/Goal7"}}, "CheckPointResume.goal",
                               "Level/Goals/Goal7"},
                          Case{"a goal object without a goal", {{"goal", "Level/Gunmen"}}, "CheckPointResume.goal", "Goal"},
                          Case{"a goal given by number", {{"goal", 2}}, "CheckPointResume.goal", ""},
                          Case{"an unknown operation", {{"onResume", badHook}}, "CheckPointResume.onResume[0]", "Explode"},
                          Case{"an unknown field", {{"goals", 2}}, "CheckPointResume.goals", ""}}) {
        SCOPED_TRACE(c.what);
        TestEngine e;
        json checkpoint = vaultCheckPoint();
        // A merge patch deletes a key whose new value is null, so the first case loads a
        // checkpoint with no goal at all. Other values replace the old one, arrays as a whole, and
        // a new key such as "goals" is added.
        checkpoint["components"][0].merge_patch(c.change);
        auto scene = std::make_unique<Scene>(e, "test");
        try {
            SceneLoader(e).buildScene(resumeScene(checkpoint), "level.json", *scene);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& error) {
            // One bad field must give exactly one issue. The assertion also stops the test before
            // issues()[0] is read from an empty list.
            ASSERT_EQ(error.issues().size(), 1u) << error.what();
            EXPECT_EQ(error.issues()[0].file, "level.json");
            EXPECT_EQ(error.issues()[0].object, "Level/Checkpoints/Vault");
            EXPECT_EQ(error.issues()[0].field, c.field);
            EXPECT_NE(error.issues()[0].message.find(c.message), std::string::npos) << error.issues()[0].message;
        }
    }
}

}  // namespace
