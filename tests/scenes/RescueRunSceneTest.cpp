// The Rescue Run mission in the shipped Gameplay scene, played through the keyboard: the car's button picks the
// car before the hub drives it (without the pick nothing could be driven), the car drives, the Exit button's
// key puts the hero back beside it, a reminder comes up during a long drive, and a death fails the level, whose
// restart brings it back from the start. A pad's use button gets the hero into and out of the car and the bike.
#include <gtest/gtest.h>

#include "core/LevelManager.h"
#include "customization/CarManager.h"
#include "levels/GoalManager.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "player/Player.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

constexpr const char* level = "Levels/7 Rescue Run";

struct RescueRun : ::testing::Test {
    GameEngine e;

    RescueRun() {
        e.addRunSystems();
        start();
    }
    void start() {
        e.prefs().setInt("Level", 7);
        e.scenes().loadNow("Gameplay");
        e.frames(6 * 60);  // the opening shot of the car, with the controls locked, is over
    }
    void hold(KeyCode k, bool down) { down ? e.pressKey(k) : e.releaseKey(k); }
    void tap(KeyCode k) {
        hold(k, true);
        e.frames(1);
        hold(k, false);
        e.frames(1);
    }
    SceneObject& hero() { return e.at("Hero"); }
    SceneObject& car() { return e.at("Vehicles/Car"); }
    std::string goal() { return e.get<Text>("HUD/Canvas/Goal/Text").text; }
    void stepInto(const std::string& zone) {
        hero().transform().setPosition(e.at(std::string(level) + "/" + zone).transform().position() - Vec3{0, 1, 0});
        e.frames(10);
    }
};

TEST_F(RescueRun, TheCarsButtonPicksTheCarSoTheHeroGetsInDrivesAndGetsOutBesideIt) {
    EXPECT_EQ(goal(), "Get in the car");
    EXPECT_LT(glm::distance(car().transform().position(), Vec3(8, 0.1f, -37)), 0.3f) << "parked on the street";
    stepInto("Parking/Car Zone");
    ASSERT_TRUE(e.at("HUD/Canvas/TapButton").activeInHierarchy());
    tap(KeyCode::E);

    auto& controller = *car().getComponent<CarController>();
    EXPECT_EQ(e.get<CarManager>("Managers/CarManager").selectedCar.get(), &controller);
    EXPECT_TRUE(controller.canControl);
    EXPECT_FALSE(hero().activeSelf()) << "the hero sits in the car";
    EXPECT_TRUE(e.get<CarCamera>("Cameras/CarCamera").enabled());
    EXPECT_TRUE(e.at("HUD/Canvas/Controls/CarControls").activeInHierarchy());
    EXPECT_EQ(goal(), "Drive to the hospital");

    const Vec3 parked = car().transform().position();
    hold(KeyCode::W, true);
    e.frames(3 * 60);
    hold(KeyCode::W, false);
    EXPECT_GT(car().transform().position().x - parked.x, 5.0f) << "driven east along the street";

    // Half a minute at the wheel brings up the reminder for a while.
    SceneObject& reminder = e.at(std::string(level) + "/Reminder/Panel");
    EXPECT_FALSE(reminder.activeSelf());
    e.frames(27 * 60 + 10);
    EXPECT_TRUE(reminder.activeSelf());
    e.frames(7 * 60);
    EXPECT_FALSE(reminder.activeSelf());

    tap(KeyCode::E);  // the Exit button's key, the one that got him in
    e.frames(1);
    EXPECT_FALSE(controller.canControl);
    EXPECT_TRUE(hero().activeSelf());
    EXPECT_LT(glm::distance(hero().transform().position(), car().transform().position()), 2.5f);
    EXPECT_FALSE(e.at("HUD/Canvas/Controls/CarControls").activeInHierarchy());
}

// The pad's use button does what E does: into the car (or, from the first checkpoint, onto the bike) and out
// again, with the Exit hint naming that button.
TEST_F(RescueRun, ThePadsUseButtonGetsTheHeroIntoAndOutOfTheCarAndTheBike) {
    struct Case {
        std::string checkpoint, zone, vehicle, controls, hint;
    };
    const Case cases[] = {
        {"", "Parking/Car Zone", "Vehicles/Car", "CarControls", "CarExit"},
        {"7:0", "Parking/Bike Zone", "Vehicles/Bike", "BikeControls", "BikeExit"},
    };
    GamepadSource& pad = *e.system<TouchInput>()->source<GamepadSource>();
    auto tapUse = [&] {
        pad.press(GamepadButton::Back);
        e.frames(1);
        pad.release(GamepadButton::Back);
        e.frames(1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        if (!c.checkpoint.empty()) {
            e.prefs().setString(LevelManager::checkPointKey, c.checkpoint);
            start();
        }
        stepInto(c.zone);
        tapUse();
        SceneObject& vehicle = e.at(c.vehicle);
        const auto& steering = *vehicle.getComponent<WheeledVehicle>();
        SceneObject& controls = e.at("HUD/Canvas/Controls/" + c.controls);
        EXPECT_FALSE(hero().activeSelf());
        EXPECT_TRUE(steering.canControl);
        ASSERT_TRUE(controls.activeInHierarchy());
        EXPECT_EQ(e.get<Text>("HUD/Canvas/KeyHints/" + c.hint + "/Label").text, "Back  Exit");

        tapUse();
        EXPECT_FALSE(controls.activeInHierarchy());
        EXPECT_FALSE(steering.canControl) << "the rider's input no longer reaches it";
        EXPECT_TRUE(hero().activeSelf());
        EXPECT_LT(glm::distance(hero().transform().position(), vehicle.transform().position()), 2.5f);
    }
}

TEST_F(RescueRun, ADeathFailsTheLevelAndItsRestartBeginsItAgain) {
    stepInto("Parking/Car Zone");
    tap(KeyCode::E);
    hero().setActive(true);  // as on foot again
    hero().getComponent<Player>()->TakeDamage(1000);
    e.frames(2);
    const std::string panel = "HUD/BehaviourCanvas/ObjectiveFailPanel";
    ASSERT_TRUE(e.at(panel).activeInHierarchy());
    e.get<Button>(panel + "/Restart").click();
    e.frames(5 * 60);  // the loading screen waits 2 s of real time before loading
    ASSERT_TRUE(e.at(level).activeInHierarchy());
    e.frames(6 * 60);
    EXPECT_EQ(goal(), "Get in the car");
    EXPECT_TRUE(hero().activeSelf());
    EXPECT_TRUE(e.at(std::string(level) + "/Parking/Car Zone").activeInHierarchy());
    EXPECT_FALSE(car().getComponent<CarController>()->canControl);
}

}  // namespace
