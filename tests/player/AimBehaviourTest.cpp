// Aim mode: the toggle with its HUD and camera switches, turning and pitching with the look axes, the upper
// body's twist toward the aim, and the rule that aiming holds only while it is the current behaviour.
#include "HeroScene.h"
#include "support/Near.h"

using namespace test;

namespace {

struct AimScene : HeroScene {
    bool aimHud() {
        return shown("HUD/Crosshair") && shown("HUD/Shoot") && !shown("HUD/Punch") && !shown("HUD/Jump") &&
               !shown("HUD/Sprint") && !shown("HUD/Fly");
    }
    bool groundHud() {
        return !shown("HUD/Crosshair") && !shown("HUD/Shoot") && shown("HUD/Punch") && shown("HUD/Jump") &&
               shown("HUD/Sprint") && shown("HUD/Fly");
    }
    bool aimCamera() { return cameras().aimCamera->enabled() && !cameras().FreeLook->enabled(); }
    Transform& aimer() { return at("Hero/Aimer").transform(); }
};

struct AimBehaviourTest : ::testing::Test, AimScene {};


TEST_F(AimBehaviourTest, EndTogglesAimModeWithTheHudTheCameraAndTheAimBool) {
    tap(KeyCode::End);
    EXPECT_TRUE(aim().aiming);
    EXPECT_TRUE(manager().IsCurrentBehaviour(aim().behaviourCode));
    EXPECT_TRUE(animator().getBool("Aim"));
    EXPECT_TRUE(aimHud());
    EXPECT_TRUE(aimCamera());

    controls->setAxis(Axis::MouseY, 10);
    steps(2);
    controls->setAxis(Axis::MouseY, 0);
    ASSERT_NE(aim().v, 0);
    tap(KeyCode::End);
    EXPECT_FALSE(aim().aiming);
    EXPECT_TRUE(manager().IsCurrentBehaviour(motion().behaviourCode));
    EXPECT_FALSE(animator().getBool("Aim"));
    EXPECT_TRUE(groundHud());
    EXPECT_FALSE(cameras().aimCamera->enabled());
    EXPECT_TRUE(cameras().FreeLook->enabled());
    EXPECT_FLOAT_EQ(aim().v, 0);
    EXPECT_EQ(aimer().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(AimBehaviourTest, MouseXTurnsTheHeroAndMouseYPitchesTheAimerWithinItsLimits) {
    tap(KeyCode::End);
    // At 60 frames a second a value of 2 turns 2 degrees per physics step: 100 degrees in a second.
    const float start = yaw();
    controls->setAxis(Axis::MouseX, 2);
    e.runFrames(60, 1.0f / 60);
    controls->setAxis(Axis::MouseX, 0);
    steps(1);  // the last frame's input is turned at the next physics step
    EXPECT_NEAR(yaw() - start, 100, 0.01f);

    struct Case {
        float lookPerFrame;
        float pitch;  // the aimer's local x angle: positive v pitches it up
    };
    for (const Case& c : {Case{5, -30}, Case{-5, 60}}) {
        controls->setAxis(Axis::MouseY, c.lookPerFrame);
        steps(30);
        controls->setAxis(Axis::MouseY, 0);
        steps(1);  // input added after a physics step waits for the next one's clamp
        EXPECT_FLOAT_EQ(aim().v, c.lookPerFrame > 0 ? aim().maxVerticalAngle : aim().minVerticalAngle);
        EXPECT_NEAR(signedDegrees(aimer().localEulerAngles().x), c.pitch, 1e-3);
    }
    tap(KeyCode::End);
    EXPECT_FLOAT_EQ(aim().v, 0);
    EXPECT_EQ(aimer().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(AimBehaviourTest, TheSpineFacesTwentyEightDegreesRightAndTheChestPitchesWithTheCamera) {
    camera().setRotation(math::euler(20, 0, 0));  // looking 20 degrees down
    tap(KeyCode::End);
    Transform& spine = at("Hero/Body/Hips/Spine").transform();
    Transform& chest = at("Hero/Body/Hips/Spine/Chest").transform();
    for (float turn : {0.0f, 3.0f}) {
        controls->setAxis(Axis::MouseX, turn);
        for (int frame = 0; frame < 20; ++frame) {
            steps(1);
            const Transform& hero = this->hero().transform();
            EXPECT_LT(degreesBetween(spine.rotation(), math::euler(0, yaw() + 28, 0)), 0.05f) << turn;
            EXPECT_LT(degreesBetween(chest.rotation(), math::angleAxis(20, hero.right()) * spine.rotation()), 0.05f)
                << turn;
        }
    }
}

TEST_F(AimBehaviourTest, AimingDropsAtOnceWhileAnotherBehaviourIsCurrent) {
    tap(KeyCode::F);  // flying takes the current place
    ASSERT_TRUE(manager().IsCurrentBehaviour(fly().behaviourCode));
    tap(KeyCode::End);
    EXPECT_TRUE(aimHud());
    EXPECT_TRUE(aimCamera());
    EXPECT_FALSE(aim().aiming);
    EXPECT_FALSE(animator().getBool("Aim"));
    EXPECT_TRUE(manager().IsCurrentBehaviour(fly().behaviourCode));
    // The next press switches the HUD and the camera back.
    tap(KeyCode::End);
    EXPECT_FALSE(aimHud());
    EXPECT_FALSE(shown("HUD/Crosshair"));
    EXPECT_FALSE(shown("HUD/Shoot"));
    EXPECT_FALSE(cameras().aimCamera->enabled());
    EXPECT_TRUE(cameras().FreeLook->enabled());
    EXPECT_FALSE(aim().aiming);
}

TEST(AimBehaviour, ALockHeldByTheDefaultBehaviourIsFreedAndAnyOtherBlocksTheToggle) {
    struct Case {
        const char* holder;
        bool toggles;
    };
    for (const Case& c : {Case{"walking", true}, Case{"another", false}}) {
        AimScene s;
        const int holder = std::string(c.holder) == "walking" ? s.motion().behaviourCode : 12345;
        s.manager().LockTempBehaviour(holder);
        s.tap(KeyCode::End);
        EXPECT_EQ(s.aim().aiming, c.toggles) << c.holder;
        EXPECT_EQ(s.manager().behaviourLocked, c.toggles ? 0 : holder) << c.holder;
        EXPECT_EQ(s.aimHud(), c.toggles) << c.holder;
    }
}

TEST_F(AimBehaviourTest, AimingFromAWalkBringsTheHeroToAStand) {
    controls->setStick({0, 1});
    steps(60);
    tap(KeyCode::End);
    steps(30);
    const Vec3 before = hero().transform().position();
    steps(30);
    EXPECT_LT(glm::distance(hero().transform().position(), before), 0.02f);
    EXPECT_LT(animator().getFloat("Speed"), 0.01f);
}

}  // namespace
