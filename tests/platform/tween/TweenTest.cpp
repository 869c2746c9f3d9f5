/*
 * Turns an object with rotateTo and checks where it points after a given number of frames, whether
 * its Tween handle is still running, and how often the completion callback has fired. A default
 * frame is 1/60 s, so a turn of one second takes 60 frames, and checks are placed a frame or two
 * either side of an end to allow for rounding. Tests start a turn, step the engine and then read
 * the rotation, since a tween advances only as frames run. The closing test evaluates the ease
 * curves directly, without an engine.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tween.h"
#include "support/Near.h"
#include "support/Probe.h"

using namespace test;

namespace {


struct TweenFixture : ::testing::Test {
    TestEngine e;
    // Must stay declared after the engine: members are initialised in declaration order, and this
    // one is created by it.
    Transform& target = e.instantiateEmpty("target").transform();
    int completions = 0;

    // Describes a turn that counts its completion in the fixture. The defaults give a single
    // linear pass in local space; rotateTo is what starts it.
    RotationTween turn(Vec3 euler, float duration, Ease ease = Ease::Linear, int loops = 1, bool local = true) {
        return {.eulerAngles = euler, .duration = duration, .local = local, .ease = ease, .loops = loops,
                .onComplete = [this] { ++completions; }};
    }
};

TEST_F(TweenFixture, EveryCurveEndsExactlyAtTheTargetAndCompletesOnce) {
    // Exponential, elastic and bounce curves stop short of 1 or swing past it near the end.
    for (Ease ease : {Ease::Linear, Ease::OutExpo, Ease::InOutExpo, Ease::OutElastic, Ease::InBack, Ease::OutBounce}) {
        SCOPED_TRACE(static_cast<int>(ease));
        // Each curve needs the same starting rotation and a fresh count, since the target keeps
        // the pose the previous curve left.
        target.setLocalRotation(Quat(1, 0, 0, 0));
        completions = 0;
        Tween t = rotateTo(target, turn({0, 90, 0}, 0.5f, ease));
        // Half a second is 30 frames, so the turn is still running after 29 and is over after 31.
        e.frames(29);
        EXPECT_TRUE(t.running());
        EXPECT_EQ(completions, 0);
        e.frames(2);
        EXPECT_FALSE(t.running());
        EXPECT_EQ(completions, 1);
        EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 90, 0)), 1e-3f);
        e.frames(30);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenFixture, LinearTurnIsHalfwayAtHalfTime) {
    rotateTo(target, turn({0, 90, 0}, 1.0f));
    e.frames(30);
    EXPECT_NEAR(target.localEulerAngles().y, 45.0f, 0.5f);
}

TEST_F(TweenFixture, TurnsTheShortWayAcrossZero) {
    target.setLocalEulerAngles({0, 350, 0});
    rotateTo(target, turn({0, 10, 0}, 1.0f));
    float farthestFromZero = 0;
    // The short way covers 20 degrees through zero and is never more than 10 from it; the long way
    // would pass 180. The 61 frames outlast the 60 of the turn.
    for (int i = 0; i < 61; ++i) {
        e.frames(1);
        farthestFromZero = std::max(farthestFromZero, degreesBetween(target.localRotation(), Quat(1, 0, 0, 0)));
    }
    EXPECT_LE(farthestFromZero, 10.01f);
    EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 10, 0)), 1e-3f);
}

TEST_F(TweenFixture, LocalAndWorldSpaces) {
    Transform& parent = e.instantiateEmpty("parent").transform();
    parent.setEulerAngles({0, 90, 0});
    target.setParent(&parent, false);
    // With the parent at 90 degrees, a world rotation of 0 needs a local one of -90. The local
    // turn to 30 further down ends at 120 in the world.
    rotateTo(target, turn({0, 0, 0}, 0.5f, Ease::Linear, 1, false));
    e.frames(40);
    EXPECT_LT(degreesBetween(target.rotation(), Quat(1, 0, 0, 0)), 1e-3f);
    rotateTo(target, turn({0, 30, 0}, 0.5f));
    e.frames(40);
    EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 30, 0)), 1e-3f);
    EXPECT_LT(degreesBetween(target.rotation(), math::euler(0, 120, 0)), 1e-3f);
}

TEST_F(TweenFixture, EndlessLoopRestartsFromTheStartRotationAndNeverCompletes) {
    target.setLocalEulerAngles({0, 20, 0});
    Tween t = rotateTo(target, turn({0, 80, 0}, 1.0f, Ease::Linear, Tween::endless));
    // The turn covers 60 degrees in 60 frames, one per frame, so 57 frames reach 77. Six more are
    // 3 into the next cycle, at 23; restarting from the end rotation would have left it at 80.
    e.frames(57);
    EXPECT_NEAR(target.localEulerAngles().y, 77.0f, 0.5f);
    e.frames(6);  // into the second cycle
    EXPECT_NEAR(target.localEulerAngles().y, 23.0f, 0.5f);
    e.frames(600);
    EXPECT_TRUE(t.running());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenFixture, FiniteLoopsRunEachCycleFromTheStartThenCompleteOnce) {
    rotateTo(target, turn({0, 60, 0}, 0.5f, Ease::Linear, 3));
    // Each cycle is 30 frames, so frame 45 is 15 into the second, at 30 degrees. All three need 90
    // frames, and the callback waits for the last.
    e.frames(45);  // halfway through the second cycle
    EXPECT_NEAR(target.localEulerAngles().y, 30.0f, 0.5f);
    EXPECT_EQ(completions, 0);
    e.frames(47);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 60, 0)), 1e-3f);
}

TEST_F(TweenFixture, KillStopsWhereItStandsWithoutCompleting) {
    Tween t = rotateTo(target, turn({0, 90, 0}, 1.0f));
    e.frames(30);
    const Quat halfway = target.localRotation();
    t.kill();
    EXPECT_FALSE(t.running());
    e.frames(60);
    // An exact comparison works because nothing writes to the rotation once the tween is killed.
    EXPECT_EQ(target.localRotation(), halfway);
    EXPECT_EQ(completions, 0);
    t.kill();  // a second kill, and a kill on an empty handle, do nothing
    Tween().kill();
}

TEST_F(TweenFixture, TweensOfADestroyedObjectEndQuietly) {
    Tween t = rotateTo(target, turn({0, 90, 0}, 1.0f));
    e.frames(10);
    e.destroy(target.object());
    // The handle is checked after a further frame has run. From the destroy on, target refers to
    // an object that is gone and must not be read.
    e.frames(1);
    EXPECT_FALSE(t.running());
    e.frames(60);
    EXPECT_EQ(completions, 0);
    t.kill();
}

TEST_F(TweenFixture, ZeroDurationReachesTheTargetAtTheFirstStep) {
    Tween once = rotateTo(target, turn({0, 45, 0}, 0.0f));
    e.frames(1);
    EXPECT_FALSE(once.running());
    EXPECT_EQ(completions, 1);
    EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 45, 0)), 1e-3f);
    // An endless turn of no length has no last cycle, so it keeps running and holds the target at
    // its end rotation. A step must not try to play out every cycle that fits into its frame, or
    // it would never return.
    Tween forever = rotateTo(target, turn({0, 90, 0}, 0.0f, Ease::Linear, Tween::endless));
    e.frames(3);
    EXPECT_TRUE(forever.running());
    EXPECT_LT(degreesBetween(target.localRotation(), math::euler(0, 90, 0)), 1e-3f);
}

TEST_F(TweenFixture, ACompletionCallbackMayStartTheNextTurn) {
    Tween second;
    // The callback starts a turn while the first one is finishing, so starting a tween has to work
    // in the middle of a step. Each turn takes 15 frames. Only the second is built by turn(), so
    // the count ends at 1.
    rotateTo(target, {.eulerAngles = {0, 90, 0}, .duration = 0.25f, .onComplete = [&] {
                          second = rotateTo(target, turn({0, 0, 0}, 0.25f));
                      }});
    e.frames(16);
    EXPECT_TRUE(second.running());
    e.frames(16);
    EXPECT_EQ(completions, 1);
    EXPECT_LT(degreesBetween(target.localRotation(), Quat(1, 0, 0, 0)), 1e-3f);
}

TEST_F(TweenFixture, FollowsScaledTime) {
    e.time().timeScale = 0.5f;
    Tween t = rotateTo(target, turn({0, 90, 0}, 1.0f));
    // At half speed one second of game time takes 120 frames: 100 are too few and 122 are enough.
    e.frames(100);
    EXPECT_TRUE(t.running());
    e.frames(22);
    EXPECT_FALSE(t.running());
}

TEST(Ease, CurvesStartAtZeroAndEndNearOne) {
    // The loop relies on InOutBounce being the last curve; one added after it would not be tested.
    // The tolerance is there because some curves only come close to 0 or 1 at their ends.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(evaluateEase(static_cast<Ease>(i), 0.0f), 0.0f, 2e-3f);
        EXPECT_NEAR(evaluateEase(static_cast<Ease>(i), 1.0f), 1.0f, 2e-3f);
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InQuad, 0.5f), 0.25f);
}

}  // namespace
