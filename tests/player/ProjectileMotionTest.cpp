/*
 * Checks a ball launcher against closed-form projectile motion: the tests place a target, ask for
 * the launch data or press Space, then compare times, velocities, arc points and the landing spot
 * with values worked out by hand. Setting debugPath makes a throw pending; a successful throw
 * clears it, spends one turn and swaps the world's gravity for the throw's own until the ball
 * lands or the launcher is switched off. The turn counter is static, so the fixture sets it before
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "interaction/basketBallScore.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/CombatFixture.h"
#include "player/ProjectileMotion.h"

using namespace test;
using namespace engine;
using game::basketBallScore;
using game::ProjectileMotion;

namespace {

// A ball resting in the air at the origin (no gravity until thrown), a target and the launcher with its arc
// line and throw button.
struct Throw : CombatWorld, ::testing::Test {
    EngineKeyboard& keyboard = e.addSystem<EngineKeyboard>();
    // Members are initialised in declaration order, so the ball, target and button must stay above
    // the launcher, whose setup stores pointers to them, and the line below it.
    Rigidbody& ball = *object("Ball", {0, 0, 0}, [](SceneObject& o) {
                           o.addComponent<SphereCollider>().setRadius(0.2f);
                           o.addComponent<Rigidbody>().setUseGravity(false);
                       }).getComponent<Rigidbody>();
    SceneObject& target = e.instantiateEmpty("Target");
    SceneObject& button = e.instantiateEmpty("ThrowButton");
    ProjectileMotion& launcher = *object("Launcher", {0, 0, 0}, [&](SceneObject& o) {
                                      o.addComponent<LineRenderer>();
                                      auto& m = o.addComponent<ProjectileMotion>();
                                      m.ball = &ball;
                                      m.target = &target;
                                      m.ThrowButton = &button;
                                  }).getComponent<ProjectileMotion>();
    LineRenderer& line = *launcher.getComponent<LineRenderer>();

    Throw() {
        basketBallScore::numberOfTurns = 10;
        e.frames(1);
    }

    void aimAt(const Vec3& p) { target.transform().setPosition(p); }
    void pressSpace() {
        // The release gets a frame of its own, so a later call is a fresh press and not a key
        // still held.
        keyboard.press(KeyCode::Space);
        e.frames(1);
        keyboard.release(KeyCode::Space);
        e.frames(1);
    }
    // Fixed steps until the ball comes down through the target's height; the ball's position then.
    Vec3 landing() {
        // The ball can start level with the target, so height alone could end the flight at the
        // launch. Once the vertical speed has dropped to zero or below, the flag stays false, and
        // only then does the height count. A ball that never comes down yields its position after
        // 1000 steps.
        bool rising = true;
        for (int step = 0; step < 1000; ++step) {
            e.runFrames(1, e.time().fixedDeltaTime);
            const Vec3 p = ball.position();
            if (rising) rising = ball.velocity().y > 0;
            if (!rising && p.y <= target.transform().position().y) return p;
        }
        return ball.position();
    }
};

TEST_F(Throw, TheLaunchRisesToTheApexAndFallsOntoTheTarget) {
    struct Case {
        Vec3 target;
        float time;
    };
    // The arc peaks 25 above the ball under gravity 18: launch speed sqrt(2 * 18 * 25) = 30, and
    // 30 / 18 = 5/3 s up. The fall takes sqrt(2 * drop / 18): a target at y 5 leaves a drop of 20,
    // one at 25 none, and one at -11 a drop of 36, which is 2 s.
    const float rise = 5.0f / 3.0f;
    for (const Case& c : {Case{{10, 0, 0}, 2 * rise}, Case{{3, 5, -4}, rise + std::sqrt(40.0f / 18.0f)},
                          Case{{0, 25, 6}, rise}, Case{{-8, -11, 0}, rise + 2}}) {
        SCOPED_TRACE(c.target.y);
        aimAt(c.target);
        const auto launch = launcher.CalculateLaunchData();
        ASSERT_TRUE(launch);
        EXPECT_NEAR(launch->timeToTarget, c.time, 1e-4f);
        const Vec3 across{c.target.x, 0, c.target.z};
        EXPECT_TRUE(closeTo(launch->initialVelocity, across / c.time + Vec3{0, 30, 0}, 1e-3f));
    }
}

TEST_F(Throw, AThrownBallLandsOnTheTargetUnderTheThrowsGravityAndUsesATurn) {
    aimAt({10, 0, 4});
    launcher.debugPath = true;
    pressSpace();
    EXPECT_FALSE(launcher.debugPath);
    EXPECT_EQ(basketBallScore::numberOfTurns, 9);
    EXPECT_TRUE(closeTo(physics.gravity(), {0, -18, 0}, 0));
    EXPECT_TRUE(ball.useGravity());

    // One ball in the air at a time: Space while it flies neither throws it again nor uses a turn.
    e.runFrames(30, e.time().fixedDeltaTime);
    // A second launch would put the upward speed back to 30, above the value read here, so a lower
    // value afterwards shows the flight went on undisturbed.
    const float climbing = ball.velocity().y;
    pressSpace();
    EXPECT_EQ(basketBallScore::numberOfTurns, 9);
    EXPECT_LT(ball.velocity().y, climbing) << "still falling back along its arc";

    const Vec3 landed = landing();
    EXPECT_NEAR(landed.x, 10, 0.15f);
    EXPECT_NEAR(landed.z, 4, 0.1f);
    e.frames(2);  // the frame clock trails the physics clock by up to a step after the uneven frames above
    EXPECT_TRUE(closeTo(physics.gravity(), {0, -9.81f, 0}, 0)) << "the world's own gravity after the landing";

    // Nor does Space before the spawner hands over the next ball.
    pressSpace();
    EXPECT_EQ(basketBallScore::numberOfTurns, 9);
    EXPECT_FALSE(ball.velocity().y > 0);

    // Switching the launcher off with a ball in the air gives the world its gravity back too.
    launcher.debugPath = true;
    pressSpace();
    EXPECT_EQ(basketBallScore::numberOfTurns, 8);
    EXPECT_TRUE(closeTo(physics.gravity(), {0, -18, 0}, 0));
    launcher.object().setActive(false);
    EXPECT_TRUE(closeTo(physics.gravity(), {0, -9.81f, 0}, 0));
}

TEST_F(Throw, APendingThrowShowsItsArcAndTheButton) {
    aimAt({12, 3, 0});
    e.frames(1);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(line.enabled());

    launcher.debugPath = true;
    e.frames(1);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_TRUE(line.enabled());
    ASSERT_EQ(line.positionCount(), launcher.resolution);
    const auto launch = launcher.CalculateLaunchData();
    // The arc's first point lies one step into the flight, not at the ball, and the thirtieth
    // falls on the target. The -9 is half the throw's gravity of -18.
    const float step = launch->timeToTarget / 30;
    EXPECT_TRUE(closeTo(line.position(0), launch->initialVelocity * step + Vec3{0, -9 * step * step, 0}, 1e-4f));
    EXPECT_TRUE(closeTo(line.position(29), {12, 3, 0}, 1e-3f));

    launcher.Launch();
    e.frames(1);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_FALSE(line.enabled());
}

TEST_F(Throw, ATargetAboveTheApexIsRefusedAndNothingNonFiniteGetsOut) {
    // Half a unit above the apex of 25, the fall time would need the root of a negative drop.
    aimAt({5, 25.5f, 0});
    EXPECT_FALSE(launcher.CalculateLaunchData());
    launcher.debugPath = true;
    e.frames(1);
    EXPECT_EQ(line.positionCount(), 0);

    pressSpace();
    EXPECT_TRUE(e.log().contains("no throw reaches the target"));
    EXPECT_TRUE(launcher.debugPath);
    EXPECT_EQ(basketBallScore::numberOfTurns, 10);
    EXPECT_TRUE(closeTo(physics.gravity(), {0, -9.81f, 0}, 0));
    EXPECT_FALSE(ball.useGravity());
    EXPECT_TRUE(closeTo(ball.velocity(), {0, 0, 0}, 0));
    EXPECT_TRUE(closeTo(ball.position(), {0, 0, 0}, 0));
}

}  // namespace
