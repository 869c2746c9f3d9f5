// Walking, running and jumping on the ground, steered relative to the camera; wall sliding; footprints.
#include <vector>

#include "HeroScene.h"
#include "platform/physics/BoxCollider.h"
#include "player/FootPrint.h"

using namespace test;

namespace {

struct MotionBehaviourTest : ::testing::Test, HeroScene {};

TEST(MotionBehaviour, TheVerticalAxisWalksAlongTheCameraAndSprintingRuns) {
    struct Case {
        bool sprint;
        float speedFloat;
        float minSpeed, maxSpeed;  // metres per second over the ground (the clips' root speed, less friction)
    };
    const Case cases[] = {{false, 0.15f, 1.3f, 1.55f}, {true, 1.0f, 5.0f, 5.6f}};
    for (const Case& c : cases) {
        HeroScene s;
        s.camera().setRotation(math::euler(0, 90, 0));  // looking along +X
        s.controls->setStick({0, 1});
        if (c.sprint) s.controls->press(KeyCode::LeftShift);
        s.steps(150);
        EXPECT_NEAR(s.animator().getFloat("Speed"), c.speedFloat, 1e-3) << c.sprint;
        EXPECT_NEAR(s.yaw(), 90, 0.5f) << c.sprint;
        const Vec3 before = s.hero().transform().position();
        s.steps(50);
        const Vec3 moved = s.hero().transform().position() - before;
        EXPECT_GT(moved.x, c.minSpeed) << c.sprint;
        EXPECT_LT(moved.x, c.maxSpeed) << c.sprint;
        EXPECT_NEAR(moved.z, 0, 0.02f) << c.sprint;
    }
}

TEST(MotionBehaviour, BelowFullDeflectionTheTurnIsAppliedTwicePerStepAndAPlumbCameraGivesNone) {
    // The hero faces +Z and the camera +X: each turn goes 5% of the way to 90 degrees.
    struct Case {
        float vertical;
        float firstStepYaw;
    };
    const Case cases[] = {{1.0f, 90 * 0.05f}, {0.5f, 90 * 0.05f + (90 - 90 * 0.05f) * 0.05f}};
    for (const Case& c : cases) {
        HeroScene s;
        s.camera().setRotation(math::euler(0, 90, 0));
        s.controls->setStick({0, c.vertical});
        s.steps(1);  // the manager reads the stick after this frame's physics step
        ASSERT_NEAR(s.yaw(), 0, 1e-3);
        s.steps(1);
        EXPECT_NEAR(s.yaw(), c.firstStepYaw, 0.01f) << c.vertical;
    }

    // A camera looking straight down gives no direction to turn to.
    {
        HeroScene s;
        s.camera().setRotation(math::euler(90, 0, 0));
        s.controls->setStick({0.5f, 0.5f});
        s.steps(10);
        EXPECT_NEAR(s.yaw(), 0, 1e-3);
        EXPECT_EQ(s.manager().GetLastDirection(), Vec3(0, 0, 0));
    }

    // With the stick released the hero keeps turning toward the last direction.
    HeroScene s;
    s.camera().setRotation(math::euler(0, 90, 0));
    s.controls->setStick({0, 1});
    s.steps(6);
    s.controls->setStick({0, 0});
    s.steps(1);
    const float released = s.yaw();
    s.steps(1);
    EXPECT_NEAR(s.yaw(), released + (90 - released) * 0.05f, 0.01f);
}

TEST_F(MotionBehaviourTest, AWalkingJumpRisesToJumpHeightUnderTheLockAndLands) {
    controls->setStick({0, 1});
    steps(60);
    const float startZ = hero().transform().position().z;
    tap(KeyCode::Space);
    float top = 0;
    int airborne = 0;
    for (int i = 0; i < 120 && (airborne == 0 || motion().jump); ++i) {
        steps(1);
        if (!animator().getBool("Jump")) continue;
        ++airborne;
        top = std::max(top, hero().transform().position().y);
        EXPECT_EQ(manager().behaviourLocked, motion().behaviourCode);
    }
    EXPECT_NEAR(top, motion().jumpHeight, 0.1f);
    EXPECT_GT(airborne, 45);  // about 1.1 s of flight at 50 steps a second
    // The push in the air carries the hero on at a few metres a second; it does not pile up.
    const float travelled = hero().transform().position().z - startZ;
    EXPECT_GT(travelled, 2);
    EXPECT_LT(travelled, 6);
    EXPECT_FALSE(motion().jump);
    EXPECT_FALSE(animator().getBool("Jump"));
    EXPECT_EQ(manager().behaviourLocked, 0);
    EXPECT_FLOAT_EQ(capsule().material.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(capsule().material.staticFriction, 0.6f);
    steps(20);
    EXPECT_NEAR(body().velocity().z, 1.5f, 0.15f) << "walking again at the root speed";
}

TEST_F(MotionBehaviourTest, AStandingJumpPlaysTheJumpWithoutRising) {
    steps(30);
    controls->press(KeyCode::Space);
    bool jumped = false;
    float top = 0;
    for (int i = 0; i < 30; ++i) {
        steps(1);
        controls->release(KeyCode::Space);
        jumped = jumped || animator().getBool("Jump");
        top = std::max(top, hero().transform().position().y);
    }
    EXPECT_TRUE(jumped);
    EXPECT_LT(top, 0.02f);
    EXPECT_FALSE(motion().jump);
    EXPECT_EQ(manager().behaviourLocked, 0);
}

TEST(MotionBehaviour, TheJumpImpulseFollowsTheWorldsGravityAndNeedsItToPullDown) {
    struct Case {
        float gravity;
        float impulse;  // the upward speed given at take-off
    };
    const Case cases[] = {{-9.81f, std::sqrt(2 * 9.81f * 1.5f)}, {-18, std::sqrt(2 * 18 * 1.5f)}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        HeroScene s;
        s.controls->setStick({0, 1});
        s.steps(30);
        // Two take-offs, landing in normal gravity between them.
        for (int jump = 0; jump < 2; ++jump) {
            s.physics().setGravity({0, c.gravity, 0});
            s.tap(KeyCode::Space);  // its second frame is the take-off step
            const float vy = s.body().velocity().y;
            ASSERT_TRUE(std::isfinite(vy)) << c.gravity;
            EXPECT_NEAR(vy, c.impulse + c.gravity * 0.02f, 0.05f) << c.gravity;
            s.physics().setGravity({0, -9.81f, 0});
            s.steps(120);
            ASSERT_FALSE(s.motion().jump) << c.gravity;
        }
        EXPECT_EQ(s.e.log().count("jumps get no impulse"), c.gravity < 0 ? 0u : 1u) << c.gravity;
    }
}

TEST_F(MotionBehaviourTest, WallsAreSlidAlongAndLeavingThemGivesTheFrictionBack) {
    SceneObject& wall = e.instantiateEmpty("Wall");
    wall.transform().setPosition({0, 1, 2});
    wall.addComponent<BoxCollider>().setSize({10, 2, 1});
    controls->setStick({0, 1});
    steps(120);
    EXPECT_LT(hero().transform().position().z, 1.5f - 0.3f + 0.02f);
    EXPECT_TRUE(motion().isColliding);
    EXPECT_FLOAT_EQ(capsule().material.dynamicFriction, 0);
    EXPECT_FLOAT_EQ(capsule().material.staticFriction, 0);
    controls->setStick({0, -1});
    steps(100);
    EXPECT_FLOAT_EQ(capsule().material.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(capsule().material.staticFriction, 0.6f);
}

TEST(MotionBehaviour, FootprintsAlternateFeetEverySpacerOnTheGround) {
    const auto print = [](const char* name) {
        nlohmann::json doc = {{"name", name}, {"components", {{{"type", "FootPrint"}, {"Lifetime", 100}}}}};
        return AssetRef<Template>(name, std::make_shared<Template>(Template{name, "", doc}));
    };
    for (bool shouldPrint : {true, false}) {
        HeroScene s;
        game::MotionBehaviour& m = s.motion();
        m.LeftPrefab = print("LeftPrint");
        m.RightPrefab = print("RightPrint");
        m.shouldPrint = shouldPrint;
        s.camera().setRotation(math::euler(0, 90, 0));
        s.controls->setStick({0, 1});
        s.steps(260);  // about 5 m
        std::vector<SceneObject*> prints;
        for (game::FootPrint* p : s.e.findObjectsOfType<game::FootPrint>()) prints.push_back(&p->object());
        if (!shouldPrint) {
            EXPECT_TRUE(prints.empty());
            EXPECT_EQ(m.WhichFoot, game::MotionBehaviour::enumFoot::Left);
            continue;
        }
        ASSERT_GE(prints.size(), 4u);
        for (std::size_t i = 0; i < prints.size(); ++i) {
            EXPECT_EQ(prints[i]->name(), i % 2 == 0 ? "LeftPrint" : "RightPrint");
            EXPECT_NEAR(prints[i]->transform().position().y, 0.01f, 0.005f);
            if (i > 0) {
                EXPECT_NEAR(glm::distance(prints[i]->transform().position(), prints[i - 1]->transform().position()),
                            m.FootprintSpacer, 0.1f);
            }
        }
        EXPECT_NEAR(prints.back()->transform().eulerAngles().y, s.yaw(), 1);
    }
}



// A walking jump comes down on a crate off the ground layers, slid under the hero after the top of the jump:
// it is not ground, yet the jump ends once he rests there and walking carries him on.
TEST_F(MotionBehaviourTest, AJumpEndsOnASupportTheGroundCheckMisses) {
    controls->setStick({0, 1});
    steps(60);
    tap(KeyCode::Space);
    for (int i = 0; i < 60 && body().velocity().y > 0; ++i) steps(1);
    const Vec3 top = hero().transform().position();
    SceneObject& crate = e.instantiateEmpty("Crate");
    crate.setLayer(8);  // "Target", outside the ground mask
    crate.transform().setPosition({top.x, 0.4f, top.z + 0.3f});
    crate.addComponent<BoxCollider>().setSize({3, 0.8f, 3});

    int landedAfter = 0;
    while (motion().jump && landedAfter < 100) {
        steps(1);
        ++landedAfter;
    }
    EXPECT_NEAR(hero().transform().position().y, 0.8f, 0.05f) << "on the crate";
    EXPECT_TRUE(manager().IsGrounded()) << "resting on it";
    EXPECT_LT(landedAfter, 40);
    EXPECT_FALSE(animator().getBool("Jump"));
    EXPECT_EQ(manager().behaviourLocked, 0);
    EXPECT_FLOAT_EQ(capsule().material.dynamicFriction, 0.6f);
    const float z = hero().transform().position().z;
    steps(50);
    EXPECT_GT(hero().transform().position().z - z, 1) << "walking again";
}

// A hero at rest can read a small upward speed while grounded: here a lift rising at 2 cm/s, as the contact
// solver easing him out of a bench's edge does. A standing jump there still ends, and he walks off.
TEST_F(MotionBehaviourTest, AStandingJumpEndsOnAGroundThatRisesUnderHim) {
    SceneObject& lift = e.instantiateEmpty("Lift");
    lift.setLayer(11);  // "Ground"
    lift.transform().setPosition({0, -0.05f, 0});
    lift.addComponent<BoxCollider>().setSize({4, 0.1f, 4});
    Rigidbody& platform = lift.addComponent<Rigidbody>();
    platform.setIsKinematic(true);
    const auto rise = [&](int n) {
        for (int i = 0; i < n; ++i) {
            platform.movePosition(platform.position() + Vec3{0, 0.02f * 0.02f, 0});
            steps(1);
        }
    };
    rise(50);
    ASSERT_GT(body().velocity().y, 0.005f) << "carried up";
    controls->press(KeyCode::Space);
    rise(1);
    controls->release(KeyCode::Space);
    rise(5);
    EXPECT_FALSE(motion().jump);
    EXPECT_FALSE(animator().getBool("Jump"));
    controls->setStick({0, 1});
    const float z = hero().transform().position().z;
    rise(60);
    EXPECT_GT(hero().transform().position().z - z, 0.5f) << "walking again";
}

}  // namespace
