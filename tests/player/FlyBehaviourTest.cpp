// Flight: taking off and landing with key F, thrust along the camera's view, sprinting with speed lines and
// motion blur, the body's roll and the capsule's pose, and the refusals.
#include "HeroScene.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/physics/BoxCollider.h"

using namespace test;

namespace {

struct FlyScene : HeroScene {
    bool flyHud() { return !shown("HUD/Punch") && !shown("HUD/Jump") && !shown("HUD/Aim"); }
    bool groundHud() { return shown("HUD/Punch") && shown("HUD/Jump") && shown("HUD/Aim"); }
    float fieldOfView() { return cameras().FreeLook->lens.fieldOfView; }
    float blur() { return at("Blur").getComponent<PostProcessVolume>()->motionBlur.intensity; }
    bool speedLines() { return shown("SpeedLines"); }
    Transform& bodyModel() { return at("Hero/Body").transform(); }
};

struct FlyBehaviourTest : ::testing::Test, FlyScene {};

TEST_F(FlyBehaviourTest, FTakesOffAlongTheCameraAndLandsAgain) {
    camera().setRotation(math::euler(-30, 45, 0));  // looking 30 degrees up, to the right front
    body().setDrag(0.5f);
    cameras().FreeLook->lens.fieldOfView = 52;
    tap(KeyCode::F);
    EXPECT_FLOAT_EQ(body().drag(), fly().airDrag) << "in the air the drag sets the cruising speed";
    EXPECT_TRUE(fly().fly);
    EXPECT_TRUE(manager().IsCurrentBehaviour(fly().behaviourCode));
    EXPECT_FALSE(body().useGravity());
    EXPECT_TRUE(animator().getBool("Fly"));
    EXPECT_FLOAT_EQ(fieldOfView(), 65);
    EXPECT_TRUE(flyHud());

    controls->setStick({0, 1});
    steps(40);
    const Vec3 velocity = body().velocity();
    EXPECT_GT(glm::dot(glm::normalize(velocity), camera().forward()), 0.999f);
    EXPECT_GT(hero().transform().position().y, 1);
    EXPECT_EQ(capsule().direction(), 1) << "standing along the upright body";

    controls->setStick({0, 0});
    tap(KeyCode::F);
    EXPECT_FALSE(fly().fly);
    EXPECT_FLOAT_EQ(body().drag(), 0.5f) << "the ground drag comes back on landing";
    EXPECT_TRUE(manager().IsCurrentBehaviour(motion().behaviourCode));
    EXPECT_TRUE(body().useGravity());
    EXPECT_FALSE(animator().getBool("Fly"));
    EXPECT_FLOAT_EQ(fieldOfView(), 52) << "the view flown from";
    EXPECT_EQ(capsule().direction(), 1);
    EXPECT_TRUE(groundHud());
    steps(150);
    EXPECT_NEAR(hero().transform().position().y, 0, 0.05f) << "back on the ground";
    EXPECT_TRUE(manager().IsGrounded());
}

TEST(FlyBehaviour, SprintingDoublesTheThrustAndShowsSpeedLinesAndMotionBlur) {
    for (bool sprint : {false, true}) {
        FlyScene s;
        s.fly().airDrag = 0;  // the thrust alone, without the air's drag
        s.tap(KeyCode::F);
        s.controls->setStick({0, 1});
        if (sprint) s.controls->press(KeyCode::LeftShift);
        s.steps(2);  // the manager has read the stick and the sprint key
        const float before = glm::length(s.body().velocity());
        s.steps(1);
        const float gained = glm::length(s.body().velocity()) - before;
        EXPECT_NEAR(gained, 6 * 100 * 0.02f * (sprint ? 2 : 1), 0.01f) << sprint;
        EXPECT_EQ(s.speedLines(), sprint);
        EXPECT_FLOAT_EQ(s.blur(), sprint ? 1 : 0);
        s.controls->release(KeyCode::LeftShift);
        s.steps(2);
        EXPECT_FALSE(s.speedLines()) << sprint;
        EXPECT_FLOAT_EQ(s.blur(), 0) << sprint;
    }
}

// The body flies upright, so the capsule stands along it at any input.
TEST(FlyBehaviour, TheBodyRollsWithTheSidewaysInputAndTheCapsuleStaysAlongIt) {
    struct Case {
        Vec2 stick;
        int capsuleAxis;
        float roll;
    };
    const Case cases[] = {{{0.1f, 0.15f}, 1, 3}, {{0.5f, 0}, 1, 15}, {{-1, 0}, 1, -30}, {{0, 0.3f}, 1, 0}};
    for (const Case& c : cases) {
        FlyScene s;
        s.tap(KeyCode::F);
        s.controls->setStick(c.stick);
        s.steps(3);
        EXPECT_EQ(s.capsule().direction(), c.capsuleAxis) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(signedDegrees(s.bodyModel().eulerAngles().z), c.roll, 1e-3) << c.stick.x << "," << c.stick.y;
    }
    // Landing levels the body whatever it was.
    FlyScene s;
    s.tap(KeyCode::F);
    s.controls->setStick({1, 0});
    s.steps(3);
    s.tap(KeyCode::F);
    EXPECT_EQ(s.bodyModel().localRotation(), Quat(1, 0, 0, 0));
}

TEST_F(FlyBehaviourTest, FWhileAimingSwitchesGravityAndTheHudButTheHeroDoesNotFly) {
    const float ground = fieldOfView();
    tap(KeyCode::End);
    ASSERT_TRUE(aim().aiming);
    tap(KeyCode::F);
    EXPECT_FALSE(fly().fly);
    EXPECT_FALSE(animator().getBool("Fly"));
    EXPECT_FALSE(body().useGravity());
    EXPECT_TRUE(flyHud());
    EXPECT_TRUE(manager().IsCurrentBehaviour(aim().behaviourCode));
    tap(KeyCode::F);  // lands: everything back
    EXPECT_FALSE(fly().fly);
    EXPECT_TRUE(body().useGravity());
    EXPECT_FLOAT_EQ(fieldOfView(), ground);
    EXPECT_TRUE(groundHud());
    EXPECT_TRUE(aim().aiming);
}

TEST_F(FlyBehaviourTest, FDuringAJumpFreesTheWalkingLockAndTakesOff) {
    controls->setStick({0, 1});
    steps(60);
    tap(KeyCode::Space);
    steps(5);
    ASSERT_EQ(manager().behaviourLocked, motion().behaviourCode);
    tap(KeyCode::F);
    EXPECT_EQ(manager().behaviourLocked, 0);
    EXPECT_TRUE(fly().fly);
    EXPECT_TRUE(manager().IsCurrentBehaviour(fly().behaviourCode));
}

// The city's thin slabs: a ground tile and a road 0.1 m thick, the road's top where the hero stands, and a
// building whose roof slab is 0.6 m thick with its top at 13.6 m and its near edge at z = 20.
struct Rooftops : FlyScene {
    static constexpr float roadTop = 0;
    static constexpr float roofTop = 13.6f;
    static constexpr float roofEdge = 20;

    Rooftops() {
        at("Ground").setActive(false);
        slab("Tile", {0, -0.15f, 0}, {300, 0.1f, 300});
        slab("Road", {0, -0.05f, 0}, {14, 0.1f, 300});
        slab("Building", {0, 6.6f, 31}, {21, 12.8f, 21});
        slab("Roof", {0, 13.3f, 31}, {22, 0.6f, 22});
        manager().groundLayer.value |= 1u;  // the city lies on the default layer, as the shipped hero has it
    }
    void slab(const char* name, Vec3 centre, Vec3 size) {
        SceneObject& o = e.instantiateEmpty(name);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().setSize(size);
    }
    float lowestPoint() { return capsule().bounds().min().y; }
};

TEST(FlyBehaviour, DivingAtTheRoadAtFullThrustNeverPassesIntoIt) {
    for (const float pitch : {15.0f, 60.0f, 89.0f}) {
        Rooftops s;
        s.camera().setRotation(math::euler(pitch, 0, 0));  // looking down along +Z
        s.tap(KeyCode::F);
        s.controls->setStick({0, 1});
        s.controls->press(KeyCode::LeftShift);
        s.controls->setAxis(Axis::Climb, -1);
        float lowest = 100;
        for (int i = 0; i < 150; ++i) {
            s.steps(1);
            lowest = std::min(lowest, s.lowestPoint());
        }
        EXPECT_GT(lowest, Rooftops::roadTop - 0.05f) << pitch;
        EXPECT_GT(s.hero().transform().position().y, Rooftops::roadTop - 0.05f) << pitch;
    }
}

TEST(FlyBehaviour, LandingOverARoofEdgeOrDivingOntoTheRoofStaysOnTop) {
    struct Case {
        const char* name;
        float pitch;  // of the camera, looking along +Z
        bool dive;    // at full thrust with descend held, else F lands him where he hovers
    };
    const Case cases[] = {{"dropped with his feet over the edge", 0, false}, {"diving steeply", 70, true},
                          {"diving straight down", 89, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rooftops s;
        s.tap(KeyCode::F);
        s.hero().transform().setPosition({0, Rooftops::roofTop + (c.dive ? 10.0f : 1.5f), Rooftops::roofEdge + 0.1f});
        s.body().setVelocity({0, 0, 0});
        s.camera().setRotation(math::euler(c.pitch, 0, 0));
        if (c.dive) {
            s.controls->setStick({0, 1});
            s.controls->press(KeyCode::LeftShift);
            s.controls->setAxis(Axis::Climb, -1);
        } else {
            s.steps(2);
            s.tap(KeyCode::F);
        }
        float lowest = 100;
        for (int i = 0; i < 100; ++i) {  // the dive carries him 15 m on over the 22 m roof
            s.steps(1);
            if (s.hero().transform().position().z > Rooftops::roofEdge + 0.3f) lowest = std::min(lowest, s.lowestPoint());
        }
        EXPECT_GT(lowest, Rooftops::roofTop - 0.05f);
        EXPECT_GT(s.hero().transform().position().y, Rooftops::roofTop - 0.05f);
    }
}

}  // namespace
