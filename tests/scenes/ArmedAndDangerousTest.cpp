// The Armed and Dangerous mission in the shipped Gameplay scene: the three gunmen kill a hero who does nothing,
// which fails the level, and the failed panel's restart brings the level back at the warehouse door's
// checkpoint, with the door open and the gunmen back for the fight.
#include <gtest/gtest.h>

#include "interaction/FillerButtonEvents.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

const std::string level = "Levels/3 Armed and Dangerous";
const std::string failedPanel = "HUD/BehaviourCanvas/ObjectiveFailPanel";

struct ArmedAndDangerous : ::testing::Test {
    GameEngine e;

    ArmedAndDangerous() {
        e.addRunSystems();
        e.prefs().setInt("Level", 3);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    // What a completed hold on the door's button does.
    void openTheDoor() {
        e.get<FillerButtonEvents>(level + "/Warehouse/Door Zone").OnFillerCompletion.invoke();
        e.frames(1);
    }
    // Where a player who walked in would stand: between the door and the first gunman.
    void standInside() {
        e.at("Hero").transform().setPosition({65, 0.2f, 0});
        e.system<PhysicsWorld>()->syncTransforms();
    }
    bool showing(const std::string& goal) { return e.at(level + "/Goals/" + goal).activeInHierarchy(); }
    // Runs until the failed panel shows or `seconds` of game time have passed.
    void runUntilFailed(float seconds) {
        for (int frame = 0; frame < seconds * 60 && !e.at(failedPanel).activeInHierarchy(); ++frame) e.frames(1);
    }
};

TEST_F(ArmedAndDangerous, TheGunmenKillAnIdleHeroAndTheLevelFails) {
    EXPECT_TRUE(showing("Goal0"));
    openTheDoor();
    ASSERT_TRUE(showing("Goal1"));
    ASSERT_TRUE(e.at(level + "/Gunmen").activeInHierarchy());
    standInside();
    runUntilFailed(60);
    EXPECT_TRUE(e.get<Player>("Hero").isDead());
    EXPECT_TRUE(e.at(failedPanel).activeInHierarchy());
}

TEST_F(ArmedAndDangerous, TheFailedPanelsRestartResumesAtTheDoorWithTheGunmenBack) {
    openTheDoor();
    standInside();
    runUntilFailed(60);
    ASSERT_TRUE(e.at(failedPanel).activeInHierarchy());
    GamepadSource& pad = *e.system<TouchInput>()->source<GamepadSource>();
    pad.press(GamepadButton::South);
    e.frames(1);
    pad.release(GamepadButton::South);
    for (int frame = 0; frame < 600 && e.get<Player>("Hero").isDead(); ++frame) e.frames(1);
    e.frames(2);

    ASSERT_FALSE(e.get<Player>("Hero").isDead()) << "the scene was not loaded again";
    EXPECT_FALSE(e.at(failedPanel).activeInHierarchy());
    EXPECT_FALSE(showing("Goal0"));
    EXPECT_TRUE(showing("Goal1"));
    EXPECT_TRUE(e.at(level + "/Gunmen").activeInHierarchy());
    EXPECT_FALSE(e.at(level + "/Warehouse/Door Zone").activeInHierarchy());
    EXPECT_LT(glm::distance(e.at("Hero").transform().position(), Vec3(63, 0.2f, 0)), 0.5f);
}

}  // namespace
