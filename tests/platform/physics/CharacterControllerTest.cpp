// The character controller: grounding, walls, steps, slopes, ceilings, bodies and refused moves.
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

// The tests create a controller with walker(), move it with walk() and read its height with
// feet(). Moves go through walk() unless a test needs one without the downward pull.
struct CharacterControllerTest : PhysicsTest {
    // A controller of radius 0.5 and height 2 whose feet are at `feet`; its origin is its centre.
    CharacterController& walker(const Vec3& feet = {0, 0, 0}) {
        // The origin is half the height, 1 m, above the feet. The extra 0.08 keeps the capsule
        // from starting in touch with the ground, so feet() first reads 0.08 more than was asked
        // for.
        SceneObject& o = object("Walker", feet + Vec3(0, 1 + 0.08f, 0), [](SceneObject& s) { s.addComponent<CharacterController>(); });
        return *o.getComponent<CharacterController>();
    }
    // Frames of 1/50 s, each moving by `velocity` per second plus a downward pull.
    std::uint32_t walk(CharacterController& cc, const Vec3& velocity, int frames) {
        // Only the flags of the last move are returned; contacts made earlier in the walk do not
        // show in them.
        std::uint32_t flags = 0;
        for (int i = 0; i < frames; ++i) {
            steps(1);
            flags = cc.move((velocity + Vec3(0, -2, 0)) * 0.02f);
        }
        return flags;
    }
    // Undoes only the half height, so a controller at rest on ground at y = 0 reads its skin width
    // here and not 0.
    Vec3 feet(const CharacterController& cc) { return cc.transform().position() - Vec3(0, 1, 0); }

    SceneObject& ramp(float degrees) {
        return object("Ramp", {0, 0, 0}, [&](SceneObject& s) {
            s.transform().setRotation(math::euler(-degrees, 0, 0));  // rising towards +z
            s.addComponent<BoxCollider>().setSize({10, 0.2f, 40});
        });
    }
};

TEST_F(CharacterControllerTest, StandsOnTheGroundAndIsGrounded) {
    ground();
    CharacterController& cc = walker({0, 0.5f, 0});
    const std::uint32_t flags = walk(cc, {0, 0, 0}, 30);
    // Equality, not a bit test: on open ground no other side may be reported.
    EXPECT_EQ(flags, CharacterController::Below);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc).y, cc.skinWidth(), 0.01f) << "it hovers by the skin width";
    walk(cc, {3, 0, 0}, 50);
    EXPECT_NEAR(feet(cc).x, 3, 1e-3);
    EXPECT_NEAR(feet(cc).y, cc.skinWidth(), 0.01f);
    EXPECT_TRUE(near(cc.velocity(), {3, 0, 0}, 1e-3)) << "on flat ground the pull down is absorbed";
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    ground();
    box("Wall", {0, 2, 2}, {20, 4, 1});  // its face at z = 1.5
    CharacterController& cc = walker();
    walk(cc, {0, 0, 1}, 20);
    // One second at 2 m/s each way. Without the wall z would pass 2, but the capsule's radius
    // stops its centre short of z = 1.
    const std::uint32_t flags = walk(cc, {2, 0, 2}, 50);
    EXPECT_TRUE(flags & CharacterController::Sides);
    EXPECT_TRUE(flags & CharacterController::Below);
    // Stopped within the skin width of the wall, measured along the move.
    EXPECT_LT(cc.transform().position().z, 1.5f - 0.5f);
    EXPECT_GT(cc.transform().position().z, 1.5f - 0.5f - cc.skinWidth());
    EXPECT_NEAR(cc.transform().position().x, 2, 0.05f) << "the sideways part of the move is kept";
}

TEST_F(CharacterControllerTest, StepsUpLowLedgesOnly) {
    ground();
    for (const float height : {0.2f, 0.6f}) {
        // The lanes are at x = -10 and x = 10, and the ledges are 2 m wide, so the two rounds do
        // not meet.
        const float x = height * 50 - 20;  // each ledge in its own lane on the ground
        box("Ledge", {x, height / 2, 7}, {2, height, 10});  // its near edge at z = 2
        CharacterController& cc = walker({x, 0, 0});
        walk(cc, {0, 0, 0}, 5);
        walk(cc, {0, 0, 2}, 100);
        // The two heights must lie on either side of the default step offset, or one of the
        // branches is never tested. Two seconds at 2 m/s would reach z = 4 if nothing were in the
        // way.
        if (height < cc.stepOffset()) {
            EXPECT_NEAR(feet(cc).y, height + cc.skinWidth(), 0.02f) << height;
            EXPECT_GT(cc.transform().position().z, 3);
        } else {
            EXPECT_LT(feet(cc).y, 0.1f) << height;
            EXPECT_LT(cc.transform().position().z, 2);
        }
    }
}

TEST_F(CharacterControllerTest, ClimbsSlopesUpToItsLimit) {
    for (const float degrees : {30.0f, 60.0f}) {
        const float x = degrees * 10;
        SceneObject& r = ramp(degrees);
        r.transform().setPosition({x, 0, 0});
        // The top face lies 0.1 m from the box's centre, measured across the slope. Straight up
        // that is 0.1 / cos: 0.115 m at 30 degrees and 0.2 m at 60.
        const float t = std::tan(glm::radians(degrees)), surface = 0.1f / std::cos(glm::radians(degrees));
        CharacterController& cc = walker({x, -3 * t + surface + 0.05f, -3});
        walk(cc, {0, 0, 0}, 10);
        // Taken after ten frames of settling, so that only the height won by walking is compared.
        // Two metres along z at 30 degrees would gain about 1.15 m.
        const float start = feet(cc).y;
        walk(cc, {0, 0, 2}, 50);
        if (degrees < cc.slopeLimit())
            EXPECT_GT(feet(cc).y, start + 0.8f) << degrees;
        else
            EXPECT_LT(feet(cc).y, start + 0.05f) << degrees;
    }
}

TEST_F(CharacterControllerTest, AnUpwardPullRisesUntilACeilingStopsIt) {
    // A controller given positive "gravity" rises; nothing it does may turn into NaN.
    box("Ceiling", {0, 4.5f, 0}, {10, 1, 10});  // its underside at y = 4
    CharacterController& cc = walker();
    std::uint32_t flags = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Calls move directly because walk() would add its downward pull. 100 moves of 0.1 m are
        // far more than the room below the ceiling.
        flags = cc.move(Vec3(0, 5, 0) * 0.02f);
    }
    EXPECT_EQ(flags, CharacterController::Above);
    EXPECT_NEAR(cc.transform().position().y, 4 - 1 - cc.skinWidth(), 0.02f);
    EXPECT_TRUE(std::isfinite(cc.velocity().y));
}

TEST_F(CharacterControllerTest, MovesThatAreNotFiniteAreRefused) {
    CharacterController& cc = walker();
    const Vec3 before = cc.transform().position();
    const float nan = std::nanf("");
    // The square root of a negative number is NaN, which is what the usual jump formula gives when
    // gravity points up.
    EXPECT_EQ(cc.move({0, std::sqrt(-2.0f * 9.81f), 0}), CharacterController::None);  // a jump under upward gravity
    EXPECT_EQ(cc.move({nan, 0, 0}), CharacterController::None);
    EXPECT_EQ(cc.move({0, std::numeric_limits<float>::infinity(), 0}), CharacterController::None);
    EXPECT_EQ(cc.transform().position(), before);
    EXPECT_EQ(engine.log().count("CharacterController.move with a displacement that is not finite"), 3u);
    steps(2);
    // There is no ground in this test, so the ray can only hit the controller: it is still in the
    // world at a sound position after the refused moves.
    EXPECT_TRUE(world.raycast({{0, 10, 0}, {0, -1, 0}}));
}

TEST_F(CharacterControllerTest, BodiesAndTriggersMeetTheController) {
    ground();
    CharacterController& cc = walker();
    SceneObject& b = ball("Ball", {0, 4, 0});
    SceneObject& zone = object("Zone", {3, 1, 0}, [](SceneObject& s) {
        auto& box = s.addComponent<BoxCollider>();
        box.setSize({1, 2, 1});
        box.setIsTrigger(true);
    });
    ContactLog& onZone = zone.addComponent<ContactLog>();
    ContactLog& onBall = b.addComponent<ContactLog>();
    // The lowest height is tracked in each frame, since the ball may roll off the head and go on
    // falling to the ground.
    float lowest = 4;
    for (int i = 0; i < 40; ++i) {
        walk(cc, {0, 0, 0}, 1);
        lowest = std::min(lowest, b.transform().position().y);
    }
    EXPECT_GT(lowest, 2 + cc.skinWidth() + 0.5f - 0.2f) << "the ball lands on the controller's head, not through it";
    ASSERT_FALSE(onBall.changes().empty());
    EXPECT_EQ(onBall.changes().front(), "enter Walker");
    // One second at 3 m/s ends at x = 3, the middle of the zone, which covers x from 2.5 to 3.5.
    walk(cc, {3, 0, 0}, 50);
    ASSERT_FALSE(onZone.changes().empty());
    EXPECT_EQ(onZone.changes().front(), "trigger enter Walker");
}

TEST_F(CharacterControllerTest, AControllerStartingInsideABoxIsPushedOut) {
    ground();
    // The crate begins at x = 0.1 and the capsule reaches x = 0.5, so they overlap by 0.4 m.
    box("Crate", {0.6f, 0.5f, 0}, {1, 1, 1});  // overlaps the capsule's right side
    CharacterController& cc = walker();
    // These moves only pull down, so a shift along x can come from nothing but the overlap being
    // resolved.
    walk(cc, {0, 0, 0}, 3);
    EXPECT_LE(cc.transform().position().x, 0.6f - 0.5f - 0.5f + 1e-3f);
}

}  // namespace
