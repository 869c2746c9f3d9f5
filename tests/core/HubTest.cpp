// The gameplay hub's rules, on the shipped Gameplay scene.
#include <gtest/gtest.h>

#include <climits>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "core/HudManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "customization/CarManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/vehicles/CarCamera.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

// Each test gets a fresh engine with the run systems added before any scene loads. The helpers
// look their objects up at the moment of the call, so after a second start() they give those of
// the new scene, which a reference kept from before would not.
struct Hub : ::testing::Test {
    GameEngine e;
    Hub() { e.addRunSystems(); }
    void start(int level) {
        // Stored before the load, because the scene reads the level number while it starts up.
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    GameManager& hub() { return *GameManager::instance; }
    LevelManager& levels() { return *hub().levelManager; }
    SceneObject& at(std::string_view path) { return *e.activeScene().find(path); }
    int activeLevels() {
        int n = 0;
        Transform& parent = at("Levels").transform();
        // Adds each child's own flag as 0 or 1, so the result is the number of levels switched on.
        for (int i = 0; i < parent.childCount(); ++i) n += parent.child(i)->object().activeSelf();
        return n;
    }
};

TEST_F(Hub, CashIsAddedWithThirtyTwoBitWrapAround) {
    start(0);
    SaveManager& save = *hub().saveManager;
    save.AdCash(0);
    EXPECT_EQ(save.Cash(), 0);
    save.AdCash(250);
    save.AdCash(-100);
    EXPECT_EQ(save.Cash(), 150);
    // 2147483647 + 1 has to give -2147483648, and taking 1 away has to lead back. Signed overflow
    // is undefined in C++, so a plain int addition could not promise this.
    e.prefs().setInt("Cash", INT_MAX);
    save.AdCash(1);
    EXPECT_EQ(save.Cash(), INT_MIN);
    save.AdCash(-1);
    EXPECT_EQ(save.Cash(), INT_MAX);
}

TEST_F(Hub, AStoredLevelThatNamesNoLevelActivatesNoneAndIsLogged) {
    start(12);
    EXPECT_EQ(activeLevels(), 0);
    EXPECT_TRUE(e.log().contains("names no level"));
    hub().FailObjective();  // logged, nothing happens
    levels().FailCurrentObjective();
    EXPECT_FALSE(at("HUD/BehaviourCanvas/ObjectiveFailPanel").activeSelf());
    EXPECT_EQ(e.prefs().getInt("Level"), 12);  // Init never writes the stored level
}

TEST_F(Hub, AfterTheLastLevelTheNextOneIsDrawnAtRandomAndNothingIsUnlocked) {
    // Level 9 is the last one, so there is no next level to unlock. The draw is random and may
    // give 9 again, which is why only its range is checked.
    start(9);
    levels().NextLevelLoad();
    const int drawn = e.prefs().getInt("Level");
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 9);
    for (int i = 0; i <= 10; ++i) EXPECT_FALSE(e.prefs().has("UnlockLevel" + std::to_string(i)));

    // The preferences carry over from the first half, where the loop showed that UnlockLevel9 was
    // not there, so the entry found below comes from this call.
    start(8);
    levels().NextLevelLoad();
    EXPECT_EQ(e.prefs().getInt("Level"), 9);
    EXPECT_EQ(e.prefs().getInt("UnlockLevel9"), 1);
}

// Next pressed twice before the loading screen gives way (a double click, Return held) goes on by one level.
TEST_F(Hub, NextPressedAgainWhileTheNextLevelLoadsIsIgnored) {
    start(3);
    levels().NextLevelLoad();
    // Ten frames leave the load still under way. Had the second press counted, Level would be 5
    // and UnlockLevel5 would exist.
    e.frames(10);
    levels().NextLevelLoad();
    levels().RandomLevel();
    EXPECT_EQ(e.prefs().getInt("Level"), 4);
    EXPECT_EQ(e.prefs().getInt("UnlockLevel4"), 1);
    EXPECT_FALSE(e.prefs().has("UnlockLevel5"));
}

TEST_F(Hub, DisablingAndEnablingTheHubKeepsFourChainEntries) {
    start(0);
    // Disabling must take the hub's entries out of the static chain and enabling must put them
    // back once. Entries left behind would make the count grow each time and run the same step
    // twice.
    hub().setEnabled(false);
    EXPECT_TRUE(GameManager::init.entries().empty());
    hub().setEnabled(true);
    EXPECT_EQ(GameManager::init.entries().size(), 4u);
}

TEST_F(Hub, CharacterAndListenerSwitches) {
    start(0);
    hub().ChangeCharacter(1);
    EXPECT_FALSE(at("Hero/Body0").activeSelf());
    EXPECT_TRUE(at("Hero/Body1").activeSelf());
    EXPECT_EQ(at("Hero").transform().child(0)->object().name(), "Body1");  // moved to the first place
    // The avatar is picked with the same index as the body, so the two lists must keep the same
    // order.
    EXPECT_EQ(hub().characterAnimator->avatar.get(), hub().characterAvatar[1].get());
    hub().ChangeCharacter(5);  // outside the list: every mesh hidden, the number still stored
    EXPECT_FALSE(at("Hero/Body0").activeSelf());
    EXPECT_FALSE(at("Hero/Body1").activeSelf());
    EXPECT_EQ(e.prefs().getInt("changePlayer"), 5);

    hub().AudioListnerState(0);
    EXPECT_TRUE(hub().audioListeners[0]->enabled());
    EXPECT_FALSE(hub().audioListeners[1]->enabled());
    hub().AudioListnerState(7);  // beyond the list: every listener off
    EXPECT_FALSE(hub().audioListeners[0]->enabled());
    EXPECT_FALSE(hub().audioListeners[1]->enabled());
}

TEST_F(Hub, PauseCreepsAndTheHeroIsUprightAfterDriving) {
    start(7);
    hub().IsGamePaused(true);
    // Paused time runs at a thousandth of its speed instead of stopping: one real second moves the
    // game by one millisecond, so scaled time steps stay above zero.
    EXPECT_FLOAT_EQ(e.time().timeScale, 0.001f);
    hub().IsGamePaused(false);
    EXPECT_FLOAT_EQ(e.time().timeScale, 1.0f);
    Transform& hero = at("Hero").transform();
    hero.setEulerAngles({0, 45, 0});
    hub().DriveCar(false);  // without a picked car nothing is driven
    // Turned again so that the second call starts from the same pose, whatever the first one did.
    hero.setEulerAngles({0, 45, 0});
    hub().carManager->selectedcar(&at("Vehicles/Car").transform());
    hub().DriveCar(false);
    // The dot product with the identity rotation is 1 only when the hero is back to no rotation.
    // Left at 45 degrees it would be cos(22.5), about 0.92.
    EXPECT_NEAR(glm::dot(hero.rotation(), Quat(1, 0, 0, 0)), 1.0f, 1e-5f);
}

TEST_F(Hub, HudMarkersFollowTheHeroTheBikeOrTheCar) {
    start(7);
    engine::HudNavigationSystem& markers = *hub().hudManager->HudSystem;
    hub().hudManager->useThis(&at("Vehicles/Bike").transform());
    EXPECT_EQ(markers.playerTransform.get(), &at("Vehicles/Bike").transform());
    EXPECT_EQ(markers.playerCamera.get(), engine::Camera::main(e));
    hub().hudManager->useThis(&at("Vehicles/Car").transform());  // tagged neither Player nor Bike: a car
    EXPECT_EQ(markers.playerCamera.get(), hub().cameraManager->carCamera->camera());
    // Going back to the hero has to replace the camera as well as the transform, or the markers
    // would still be placed through the car's camera.
    hub().hudManager->useThis(&at("Hero").transform());
    EXPECT_EQ(markers.playerTransform.get(), &at("Hero").transform());
    EXPECT_EQ(markers.playerCamera.get(), engine::Camera::main(e));
}

}  // namespace
