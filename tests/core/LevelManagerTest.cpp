// The restart from the last checkpoint on the shipped Gameplay scene: which end-of-level actions keep the
// checkpoint a lost level had reached, which start the next level from its start, and how the next gameplay
// scene reads (and removes) what was stored.
#include <gtest/gtest.h>

#include <functional>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "interaction/FillerButtonEvents.h"
#include "levels/Objective.h"
#include "support/GameEngine.h"
#include "ui/LevelSelection.h"

using namespace test;
using namespace game;

namespace {

constexpr const char* key = LevelManager::checkPointKey;
const std::string warehouse = "Levels/3 Armed and Dangerous";

struct Restart : ::testing::Test {
    GameEngine e;
    Restart() { e.addRunSystems(); }
    void start(int level) {
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    LevelManager& levels() { return *GameManager::instance->levelManager; }
    // Raises the zone's completion event directly instead of filling the button over time, then
    // runs a frame so that its effects settle. The zone belongs to level 3, so start(3) has to
    // come first.
    void openTheWarehouseDoor() {
        e.get<FillerButtonEvents>(warehouse + "/Warehouse/Door Zone").OnFillerCompletion.invoke();
        e.frames(1);
    }
    // Looks at the whole chain of parents: an object that is switched on under an inactive level
    // does not count as showing.
    bool showing(const std::string& path) { return e.at(path).activeInHierarchy(); }
};

TEST_F(Restart, OnlyALostLevelPastACheckPointIsRestartedThere) {
    struct Case {
        const char* what;
        int level;
        bool pastTheDoor;
        const char* end;  // "failed", "complete" or "" (the level goes on)
        const char* stored;  // "" for nothing stored
    };
    // The stored text is the level, a colon and the checkpoint: "3:0" is checkpoint 0 of level 3.
    // It takes both a checkpoint reached and a lost level to store it, and each of the other cases
    // lacks one of the two.
    for (const Case& c : {Case{"lost inside the warehouse", 3, true, "failed", "3:0"},
                          Case{"lost before the door", 3, false, "failed", ""},
                          Case{"won, then restarted", 3, true, "complete", ""},
                          Case{"restarted while still playing", 3, true, "", ""},
                          Case{"lost in a level with no checkpoint past its start", 0, false, "failed", ""}}) {
        SCOPED_TRACE(c.what);
        start(c.level);
        if (c.pastTheDoor) openTheWarehouseDoor();
        Objective& objective = *levels().objectives[c.level];
        if (std::string(c.end) == "failed") objective.ObjectiveFailed();
        if (std::string(c.end) == "complete") objective.ObjectiveComplete();
        levels().RestartThisLevel();
        EXPECT_EQ(e.prefs().getString(key), c.stored);
        // A missing key also reads as an empty string, so has() is needed to tell nothing stored
        // from an empty entry.
        EXPECT_EQ(e.prefs().has(key), *c.stored != '\0');
        // All cases share one engine. A key left here would be picked up by the next start(3),
        // which would then begin past the door.
        e.prefs().deleteKey(key);
    }
}

TEST_F(Restart, EveryOtherWayIntoALevelForgetsTheCheckPoint) {
    struct Case {
        const char* button;
        std::function<void(Restart&)> press;
    };
    const Case cases[] = {
        {"Menu", [](Restart& t) { t.levels().MainMenu(); }},
        {"Next", [](Restart& t) { t.levels().NextLevelLoad(); }},
        {"a random level", [](Restart& t) { t.levels().RandomLevel(); }},
        {"a level of the level selection",
         [](Restart& t) {
             // This button lives in another scene, so the gameplay scene is replaced before it can
             // be pressed.
             t.e.scenes().loadNow("LevelSelection");
             t.e.frames(1);
             t.e.get<LevelSelection>("Selection").playLevel(3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        start(3);
        // Written after start(3), because a starting gameplay scene takes the key out itself.
        e.prefs().setString(key, "3:0");  // a restart's, left by a run that ended during its load
        c.press(*this);
        // No frame runs in between, so the key has to go within the call, before the next scene
        // could read it.
        EXPECT_FALSE(e.prefs().has(key));
    }
}

TEST_F(Restart, TheNextSceneResumesTheStoredCheckPointOnceAndOnlyInItsLevel) {
    struct Case {
        const char* what;
        const char* stored;
        bool resumed;
        const char* logged;  // "" for nothing
    };
    // Only a well-formed entry that names the level being started and a checkpoint it has is
    // resumed. An entry for another level is valid text and dropped silently, while the last three
    // are refused with a log line.
    for (const Case& c : {Case{"the warehouse door", "3:0", true, ""},
                          Case{"another level's", "5:0", false, ""},
                          Case{"a checkpoint the level does not have", "3:2", false, "level 3 has no checkpoint 2"},
                          Case{"damaged", "3;0", false, "is not <level>:<checkpoint>"},
                          Case{"negative", "3:-1", false, "is not <level>:<checkpoint>"}}) {
        SCOPED_TRACE(c.what);
        e.prefs().setString(key, c.stored);
        start(3);
        EXPECT_FALSE(e.prefs().has(key)) << "read once";
        // Resuming at checkpoint 0 puts the level past its first goal: Goal1 and the gunmen show
        // and Goal0 does not. A refused entry gives the ordinary start, the exact opposite.
        EXPECT_EQ(showing(warehouse + "/Goals/Goal1"), c.resumed);
        EXPECT_EQ(showing(warehouse + "/Goals/Goal0"), !c.resumed);
        EXPECT_EQ(showing(warehouse + "/Gunmen"), c.resumed);
        if (*c.logged) {
            EXPECT_TRUE(e.log().contains(c.logged));
        }
    }
}

}  // namespace
