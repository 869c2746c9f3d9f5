// The hero in play in the shipped Sandbox, driven through the input layer: what the beam reaches, the fireball's
// cooldown, the same beam damage and aim turn at any frame rate, the ball throw's gravity, Space while aiming a
// throw or driving, freezing the hero for an action, the lens after a flight, and climbing and descending in
// flight.
#include <gtest/gtest.h>

#include <cmath>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "customization/CarManager.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"
#include "player/ActionCharge.h"
#include "player/FlyBehaviour.h"
#include "player/HumanBehaviour.h"
#include "player/MotionBehaviour.h"
#include "player/ProjectileMotion.h"
#include "player/Projectile.h"
#include "player/CombatFixture.h"
#include "scenes/SandboxScene.h"

using namespace test;
using namespace game;

namespace {

class SandboxHero : public SandboxScene {
protected:
    // Frames at `fps` for `s` seconds, the physics keeping its own fixed step.
    void runAt(float fps, float s, const std::function<void()>& eachFrame = {}) {
        const int frames = static_cast<int>(std::lround(s * fps));
        for (int i = 0; i < frames; ++i) {
            if (eachFrame) eachFrame();
            e.runFrames(1, 1.0f / fps);
        }
    }
    void face(float heading) {
        hero().transform().setRotation(math::euler(0, heading, 0));
        e.system<PhysicsWorld>()->syncTransforms();
    }
    float highestWithin(float s) {
        float highest = heroPosition().y;
        for (int i = 0; i < static_cast<int>(s / dt()); ++i) {
            steps(1);
            highest = std::max(highest, heroPosition().y);
        }
        return highest;
    }
    FreeLookCamera& freeLook() { return get<FreeLookCamera>("Cameras/FreeLook"); }
    int fireballs() { return static_cast<int>(e.findObjectsOfType<Projectile>().size()); }
};

TEST_F(SandboxHero, TheUnaimedBeamStrikesWhatStandsAheadAtChestHeightAndReachesFullLengthOnAMiss) {
    isolate(-1);
    const float length = 40;
    struct Case {
        const char* name;
        float heading;
        float reach;  // metres ahead of the muzzle, the beam's full length when nothing stands there
    };
    // From (0, 0, -30): the tower's face is 16 m to the east, the office's 15 m to the west, the south is open.
    const Case cases[] = {{"tower", 90, 16 - 0.6f}, {"office", 270, 15 - 0.6f}, {"open street", 180, length}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeHero({0, 0, -30});
        face(c.heading);
        steps(1);
        controls->press(KeyCode::G);
        steps(3);
        const Vec3 muzzle = get<LineRenderer>("Hero/Beam").position(0);
        const Vec3 end = get<LineRenderer>("Hero/Beam").position(1);
        const Vec3 end2 = at("Hero/Beam/End").transform().position();
        controls->release(KeyCode::G);
        steps(1);
        EXPECT_NEAR(glm::distance(end, muzzle), c.reach, 0.05f);
        EXPECT_NEAR(end.y, muzzle.y, 0.05f) << "straight ahead at the muzzle's height";
        EXPECT_GT(muzzle.y, 1.0f) << "from the hand, not the feet";
        EXPECT_TRUE(closeTo(end, end2, 1e-4f));
    }
}

TEST_F(SandboxHero, TenClicksOfTheShootButtonInOneSecondMakeOneFireballPerShootSpeed) {
    isolate(-1);
    aim();
    engine::Button& shoot = get<engine::Button>("HUD/Canvas/Controls/PlayerControls/Shoot");
    int made = 0;
    int alive = 0;
    auto count = [&] {
        const int now = fireballs();
        made += std::max(0, now - alive);
        alive = now;
    };
    for (int click = 0; click < 10; ++click) {
        shoot.click();
        for (int i = 0; i < 5; ++i) {
            steps(1);
            count();
        }
    }
    for (int i = 0; i < 15; ++i) {
        steps(1);
        count();
    }
    EXPECT_GE(made, 1);
    EXPECT_LE(made, 2);
}

// Fire's key and pad button work the on-screen Fire button: nothing while not aiming, a fireball while aiming.
TEST_F(SandboxHero, TheFireKeyAndTheRightTriggerShootOnlyWhileAiming) {
    isolate(-1);
    KeyboardMouseSource& keys = *e.system<TouchInput>()->source<KeyboardMouseSource>();
    GamepadSource& pad = *e.system<TouchInput>()->source<GamepadSource>();
    auto pressFire = [&](bool withPad) {
        if (withPad) pad.press(GamepadButton::RightTrigger);
        else keys.press(KeyCode::R);
        steps(1);
        if (withPad) pad.release(GamepadButton::RightTrigger);
        else keys.release(KeyCode::R);
        seconds(0.4f);  // past the wind-up, inside the fireball's lifetime
    };
    for (const bool withPad : {false, true}) {
        SCOPED_TRACE(withPad ? "right trigger" : "key R");
        pressFire(withPad);
        EXPECT_EQ(fireballs(), 0) << "not aiming";
        aim();
        pressFire(withPad);
        EXPECT_EQ(fireballs(), 1);
        tap(KeyCode::End);
        seconds(6);  // the fireball's lifetime
    }
}

// The same second of the aimed beam on an enemy, and the same 60 units of look motion over a second, at
// several frame rates.
class SandboxHeroAtFrameRate : public SandboxHero, public ::testing::WithParamInterface<float> {};

TEST_P(SandboxHeroAtFrameRate, TheBeamDealsAndTheAimTurnsAsAtSixtyFramesASecond) {
    const float fps = GetParam();
    isolate(0);
    aim();
    MeleeEnemy& enemy = goon(0);
    placeEnemy(0, {alongView(10).x, 0, alongView(10).z});
    steps(1);
    const int hp = enemy.HP;
    controls->press(KeyCode::G);
    runAt(fps, 1);
    controls->release(KeyCode::G);
    steps(1);
    EXPECT_NEAR(hp - enemy.HP, 60 * player().beamDamage, 3) << "beam damage in one second";

    const float before = hero().transform().eulerAngles().y;
    runAt(fps, 1, [&] { controls->setAxis(Axis::MouseX, 60 / fps); });
    controls->setAxis(Axis::MouseX, 0);
    steps(2);
    float turned = hero().transform().eulerAngles().y - before;
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 50, 2.5f) << "the aim turn";
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, SandboxHeroAtFrameRate, ::testing::Values(30.0f, 60.0f, 144.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "fps";
                         });

// The throw challenge's set-up from its template, with a throw pending as the ball spawner leaves it.
TEST_F(SandboxHero, SpaceWhileAThrowIsPendingThrowsWithoutJumpingAndTheWorldsGravityComesBack) {
    isolate(-1);
    const Vec3 gravity = e.system<PhysicsWorld>()->gravity();
    SceneObject& range = e.instantiate(*e.assets().get<Template>("ThrowRange"), {3, 0, -18}, Quat{1, 0, 0, 0});
    ProjectileMotion& launcher = *range.getComponent<ProjectileMotion>();
    launcher.debugPath = true;
    const float ground = heroPosition().y;
    controls->setAxis(Axis::Vertical, 1);  // a walking hero would leap
    seconds(1);
    pressKey(KeyCode::Space);
    const float highest = highestWithin(0.5f);
    releaseKey(KeyCode::Space);
    EXPECT_FALSE(launcher.debugPath) << "thrown";
    EXPECT_NEAR(highest, ground, 0.02f) << "the hero stayed on the ground";
    EXPECT_TRUE(closeTo(e.system<PhysicsWorld>()->gravity(), {0, launcher.gravity, 0}, 0)) << "in flight";

    seconds(3);
    EXPECT_TRUE(closeTo(e.system<PhysicsWorld>()->gravity(), gravity, 0)) << "after the landing";

    // With no throw pending Space jumps again, as high as ever.
    pressKey(KeyCode::Space);
    EXPECT_NEAR(highestWithin(1.0f) - ground, get<MotionBehaviour>("Hero").jumpHeight, 0.25f);
    releaseKey(KeyCode::Space);
    controls->setAxis(Axis::Vertical, 0);
}

TEST_F(SandboxHero, SpaceWhileDrivingOrRidingMakesTheHeroNoJump) {
    isolate(-1);
    GameManager& hub = *GameManager::instance;
    get<CarManager>("Managers/CarManager").selectedcar(&at("Vehicles/Car").transform());
    struct Case {
        const char* name;
        void (GameManager::*drive)(bool);
    };
    const float ground = heroPosition().y;
    controls->setAxis(Axis::Vertical, 1);
    for (const Case& c : {Case{"car", &GameManager::DriveCar}, Case{"bike", &GameManager::DriveBike}}) {
        SCOPED_TRACE(c.name);
        (hub.*c.drive)(true);
        seconds(0.5f);
        tapKey(KeyCode::Space);
        EXPECT_NEAR(highestWithin(0.6f), ground, 0.02f);
        (hub.*c.drive)(false);
        steps(2);
    }
    tapKey(KeyCode::Space);
    EXPECT_GT(highestWithin(0.6f) - ground, 1.0f) << "on foot again";
    controls->setAxis(Axis::Vertical, 0);
}

TEST_F(SandboxHero, AnActionWithStateResetStopsTheWalkingHeroWithinAFrameAndItsEndGivesTheWalkBack) {
    isolate(-1);
    hero().addComponent<HumanBehaviour>();
    HumanBehaviour& human = *hero().getComponent<HumanBehaviour>();
    SceneObject& actions = e.instantiateEmpty("Hero actions");
    ActionCharge& rest = actions.addComponent<ActionCharge>();
    rest.Behaviour = &human;
    rest.ChargeAction = "Locomotion";
    ActionCharge& action = actions.addComponent<ActionCharge>();
    action.Behaviour = &human;
    action.ChargeAction = "Action";
    action.stateReset = true;
    human.defaultChargeAction = &rest;

    controls->setAxis(Axis::Vertical, 1);
    seconds(1);
    action.setAction(true);
    steps(1);
    const Vec3 stopped = heroPosition();
    seconds(1);
    EXPECT_LT(glm::distance(heroPosition(), stopped), 0.02f);

    action.setAction(false);
    seconds(1);
    EXPECT_GT(glm::distance(heroPosition(), stopped), 1.0f) << "walking again";
    controls->setAxis(Axis::Vertical, 0);
}

TEST_F(SandboxHero, TheFreeLookLensAfterALandingIsTheOneBeforeTakeOff) {
    isolate(-1);
    const float before = freeLook().lens.fieldOfView;
    tap(KeyCode::F);
    EXPECT_FLOAT_EQ(freeLook().lens.fieldOfView, get<FlyBehaviour>("Hero").flyingFOV);
    seconds(0.5f);
    tap(KeyCode::F);
    EXPECT_FLOAT_EQ(freeLook().lens.fieldOfView, before);
}

TEST_F(SandboxHero, ClimbAndDescendChangeTheFlightsHeightAndTheHeroNeverGoesBelowTheGround) {
    isolate(-1);
    tapKey(KeyCode::F);
    ASSERT_TRUE(get<FlyBehaviour>("Hero").fly);
    const float start = heroPosition().y;
    pressKey(KeyCode::Space);
    seconds(1);
    releaseKey(KeyCode::Space);
    const float climbed = heroPosition().y;
    EXPECT_GT(climbed - start, 2.0f);

    seconds(0.5f);
    pressKey(KeyCode::LeftControl);
    float lowest = heroPosition().y;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        lowest = std::min(lowest, heroPosition().y);
    }
    EXPECT_LT(heroPosition().y, climbed - 1.0f) << "came down";
    // Flying forward low, with the view tipped toward the road, and landing from there.
    controls->setAxis(Axis::Vertical, 1);
    for (int i = 0; i < 150; ++i) {
        steps(1);
        lowest = std::min(lowest, heroPosition().y);
    }
    tapKey(KeyCode::F);
    for (int i = 0; i < 100; ++i) {
        steps(1);
        lowest = std::min(lowest, heroPosition().y);
    }
    releaseKey(KeyCode::LeftControl);
    controls->setAxis(Axis::Vertical, 0);
    EXPECT_GT(lowest, -0.05f) << "the feet never pass into the road (beyond the contacts' give)";
}

}  // namespace
