// Spline paths (arc length over a Catmull-Rom curve) and the follower that moves objects along them.
#include <gtest/gtest.h>

#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "support/Probe.h"

using namespace test;

namespace {

struct SplineFixture : ::testing::Test {
    TestEngine e;

    // The object stays inactive while its fields are filled in, so the path already has its points
    // and closed flag when it is activated.
    SplinePath& path(std::vector<Vec3> points, bool closed, Vec3 at = {}) {
        SceneObject& o = e.instantiateEmpty("Path");
        o.setActive(false);
        o.transform().setPosition(at);
        auto& p = o.addComponent<SplinePath>();
        p.points = std::move(points);
        p.closed = closed;
        o.setActive(true);
        return p;
    }
    SplineFollower& follower(SplinePath* on, float speed) {
        SceneObject& o = e.instantiateEmpty("Mover");
        o.setActive(false);
        auto& f = o.addComponent<SplineFollower>();
        f.path = on;
        f.speed = speed;
        o.setActive(true);
        return f;
    }
    // Frames of 1/50 s: at 5 m/s a follower moves 0.1 m a frame.
    void frames(int n) { e.runFrames(n, 0.02f); }
};

// The comparison is strict, so a tolerance of 0 fails even for equal points.
bool within(Vec3 a, Vec3 b, float tolerance) { return glm::length(a - b) < tolerance; }

TEST_F(SplineFixture, AStraightPathIsMeasuredAndWalkedByArcLength) {
    // The spacing is uneven, 4 then 6, so walking by arc length differs from walking by point
    // index. Distance 7 lies 3 past the middle point. The object sits at x = 1, which shows that
    // points are relative to it.
    SplinePath& p = path({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}, false, {1, 0, 0});
    EXPECT_NEAR(p.length(), 10, 1e-3);
    EXPECT_TRUE(within(p.positionAt(7), {1, 0, 7}, 0.02f));
    EXPECT_TRUE(within(p.tangentAt(7), {0, 0, 1}, 1e-3f));
    EXPECT_NEAR(p.distanceOfPoint(1), 4, 0.02f);
    // An open path holds its ends.
    EXPECT_TRUE(within(p.positionAt(-3), {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(within(p.positionAt(25), {1, 0, 10}, 1e-4f));
}

TEST_F(SplineFixture, AClosedPathPassesThroughEveryPointAndWrapsRound) {
    const std::vector<Vec3> square = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    SplinePath& p = path(square, true);
    // Rounded corners: longer than the square's diagonals, bulging out past its sides.
    EXPECT_GT(p.length(), 40);
    // The four straight sides add up to 40, so the bulges may add less than 8.
    EXPECT_LT(p.length(), 48);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(within(p.positionAt(p.distanceOfPoint(i)), square[i], 1e-3f));
    }
    // Distances wrap in both directions on a closed path: 3 past the end is 3 from the start, and
    // -3 is 3 before the end.
    EXPECT_TRUE(within(p.positionAt(p.length() + 3), p.positionAt(3), 1e-3f));
    EXPECT_TRUE(within(p.positionAt(-3), p.positionAt(p.length() - 3), 1e-3f));
    // Equal steps of arc length are equal steps along the curve, wherever the samples fall.
    const float step = p.length() / 40;
    // The chord between neighbours is slightly shorter than its arc, hence the 2% tolerance. The
    // last step ends at the full length, which wraps to the start.
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(glm::length(p.positionAt((i + 1) * step) - p.positionAt(i * step)), step, 0.02f * step) << i;
}

TEST_F(SplineFixture, APathOfOnePointStaysAtItsObjectAndSaysSo) {
    SplinePath& p = path({{3, 0, 0}}, false, {5, 0, 0});
    EXPECT_EQ(p.length(), 0);
    // The result is the object's own position, not the lone point, which would lie at x = 8.
    EXPECT_TRUE(within(p.positionAt(2), {5, 0, 0}, 1e-6f));
    EXPECT_TRUE(e.log().contains("SplinePath on 'Path': needs at least 2 points, has 1"));
}

TEST_F(SplineFixture, TheFollowerMovesAtItsSpeedFacingAlongAndStopsAtTheEnd) {
    SplinePath& p = path({{0, 0, 0}, {10, 0, 0}}, false);
    SplineFollower& f = follower(&p, 5);
    // Looping is on unless switched off, as the lap test below relies on.
    f.loop = false;
    int ends = 0;
    f.onEnd.addListener([&] { ++ends; });
    frames(50);
    EXPECT_TRUE(within(f.transform().position(), {5, 0, 0}, 0.01f));
    EXPECT_TRUE(within(f.transform().forward(), {1, 0, 0}, 1e-3f));
    // Sixty more frames would carry it to 11, so it has to stop at 10 and must not fire the end
    // again in the frames left over.
    frames(60);
    EXPECT_TRUE(within(f.transform().position(), {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(f.paused());
    EXPECT_EQ(ends, 1);
}

TEST_F(SplineFixture, LoopingStartsEachLapAgainAndFiresTheEndOncePerLap) {
    SplinePath& p = path({{0, 0, 0}, {10, 0, 0}}, false);
    SplineFollower& f = follower(&p, 5);
    int ends = 0;
    f.onEnd.addListener([&] { ++ends; });
    // A lap of 10 m takes 100 frames, so this is two laps and 0.5 m; distance counts from the
    // start of the current lap.
    frames(2 * 100 + 5);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(f.distance, 0.5f, 1e-3);
}

TEST_F(SplineFixture, PauseHoldsForItsTimeOrUntilResumeWithZero) {
    SplinePath& p = path({{0, 0, 0}, {100, 0, 0}}, false);
    SplineFollower& f = follower(&p, 5);
    frames(50);
    f.Pause(1);
    // One second is 50 frames, so the follower is still held after 49. The next 11 frames allow 10
    // or 11 moves, ending at 6.0 or 6.1.
    frames(49);
    EXPECT_NEAR(f.distance, 5, 1e-3);
    frames(11);
    EXPECT_NEAR(f.distance, 6, 0.11f);  // moves again in the frame the second runs out

    // Zero means no time limit: ten seconds of frames leave the distance exactly unchanged.
    f.Pause(0);
    const float held = f.distance;
    frames(500);
    EXPECT_EQ(f.distance, held);
    f.Resume();
    frames(10);
    EXPECT_NEAR(f.distance, held + 1, 1e-3);
}

TEST_F(SplineFixture, SetPathStartsOverAtTheNewPathsBeginning) {
    SplinePath& a = path({{0, 0, 0}, {100, 0, 0}}, false);
    SplinePath& b = path({{0, 0, 50}, {0, 0, 60}}, false);
    SplineFollower& f = follower(&a, 5);
    frames(20);
    // The distance and position are reset within the call, before another frame runs. The 2 m
    // already covered on the first path are dropped.
    f.SetPath(&b);
    EXPECT_EQ(f.distance, 0);
    EXPECT_TRUE(within(f.transform().position(), {0, 0, 50}, 1e-4f));
    frames(10);
    EXPECT_TRUE(within(f.transform().position(), {0, 0, 51}, 0.01f));
    EXPECT_TRUE(within(f.transform().forward(), {0, 0, 1}, 1e-3f));
}

TEST_F(SplineFixture, MarkersFireOnceEachTimeTheirPointIsPassed) {
    SplinePath& p = path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    SplineFollower& f = follower(&p, 5);
    f.markers.resize(2);
    // A marker names an index into the path's points, not a distance.
    f.markers[0].point = 0;
    f.markers[1].point = 2;
    int atStart = 0, atFar = 0;
    f.markers[0].onReached.addListener([&] { ++atStart; });
    f.markers[1].onReached.addListener([&] { ++atFar; });
    frames(1);
    EXPECT_EQ(atStart, 1) << "setting off from a marked start passes it";
    // Frames in one lap, rounded down. Point 2 is halfway round by symmetry, so half a lap plus 5
    // frames passes it with about 0.5 m to spare. The second half then crosses the start again but
    // stops well short of point 2.
    const int lap = static_cast<int>(p.length() / 0.1f);
    frames(lap / 2 + 5);
    EXPECT_EQ(atFar, 1);
    EXPECT_EQ(atStart, 1);
    frames(lap / 2);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(atFar, 1);
}

}  // namespace
