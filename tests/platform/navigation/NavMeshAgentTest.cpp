/*
 * Drives agents over small scenes, frame by frame, and checks what they report and where their
 * objects end up. Tests on the Agents fixture start from a floor laid in SetUp, build the mesh
 * before they create an agent, then set destinations and step the engine through e.frames or
 * runUntil. That order matters: an agent created with no mesh under it is not on the mesh and
 * refuses destinations. A destination only takes effect once a frame has run, so until then the
 * path is pending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/navigation/NavFixture.h"

using namespace test;

namespace {

// GoogleTest makes a new object for each test, so engine, mesh and agents are never shared between
// tests. SetUp lays the 20 by 20 m floor but does not build, which lets a test add walls first.
struct Agents : NavFixture, ::testing::Test {
    void SetUp() override { floor(); }
};

TEST_F(Agents, WalkToTheDestinationAndStop) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("Walker", {-6, 0, 0});
    ASSERT_TRUE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0);  // no destination
    ASSERT_TRUE(a.setDestination({6, 0, 0}));
    EXPECT_TRUE(a.pathPending());
    // Infinity, not 0, while the path is pending: a wait for a small remaining distance cannot end
    // before the walk has begun.
    EXPECT_EQ(a.remainingDistance(), std::numeric_limits<float>::infinity());
    e.frames(1);
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    float fastest = 0;
    // Both conditions are needed. Speed alone can also be near zero at the start of a walk, and
    // distance alone would hold while the agent is still slowing down.
    const int frames = runUntil([&] {
        fastest = std::max(fastest, glm::length(a.velocity()));
        return glm::length(a.velocity()) < 0.01f && a.remainingDistance() < 0.05f;
    });
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(flatDistance(a.transform().position(), {6, 0, 0}), 0, 0.05f);
    EXPECT_NEAR(a.transform().position().y, 0, 0.01f);
    EXPECT_EQ(a.nextPosition(), a.transform().position());
    EXPECT_LE(fastest, a.speed + 0.01f);
    EXPECT_GT(fastest, 0.95f * a.speed);
    // 12 m at 3.5 m/s take 3.43 s, which is 205.7 frames at 60 a second, so 206 is the least that
    // passes. The single frame run before the wait is not counted.
    EXPECT_GT(frames, 12 * 60 / 3.5f);  // no faster than its speed allows
    EXPECT_NEAR(a.transform().eulerAngles().y, 90, 3);  // turned to face +x
}

// The two agents swap places, so both must take the only way round the wall, its east end at x =
// 5, and meet on it.
TEST_F(Agents, WalkAroundObstaclesAndOtherAgents) {
    wall(-10, 5);
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-5, 0, -5});
    NavMeshAgent& b = agent("B", {-5, 0, 5});
    a.setDestination({-5, 0, 5});
    b.setDestination({-5, 0, -5});
    float closest = 100;
    const int frames = runUntil([&] {
        for (NavMeshAgent* n : {&a, &b}) {
            const Vec3 p = n->transform().position();
            // The wall is 1 m deep, hence 0.5 either side of z = 0. It is checked in each frame
            // because an agent that cut through would look fine at the end. An ASSERT would not
            // compile here, since it returns without a value from a lambda that returns bool.
            EXPECT_FALSE(p.x < 5 && std::abs(p.z) < 0.5f) << "inside the wall at " << p.x << "," << p.z;
        }
        closest = std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
        return a.remainingDistance() < 0.05f && b.remainingDistance() < 0.05f;
    }, 1200);
    EXPECT_GT(frames, 0);
    EXPECT_GT(closest, 0.8f);  // they passed each other rather than through each other
}

// The agent's own figure is compared with a path freshly found from where it stands. A
// straight-line distance would fail: that is 10 m at the start, while the way round the wall's end
// is over 2 * hypot(10, 5), about 22.4 m.
TEST_F(Agents, RemainingDistanceFollowsThePath) {
    wall(-10, 5);
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-5, 0, -5});
    a.setDestination({-5, 0, 5});
    e.frames(1);
    NavMeshPath path;
    ASSERT_TRUE(nav.findPath(a.transform().position(), {-5, 0, 5}, path));
    EXPECT_NEAR(a.remainingDistance(), pathLength(path), 0.05f);
    e.frames(60);
    ASSERT_TRUE(nav.findPath(a.transform().position(), {-5, 0, 5}, path));
    EXPECT_NEAR(a.remainingDistance(), pathLength(path), 0.2f);
}

TEST_F(Agents, StoppingDistanceHoldsWhileTheDestinationIsRefreshedEveryFrame) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("Chaser", {-6, 0, 0});
    a.stoppingDistance = 2;
    Vec3 target{4, 0, 0};
    auto chase = [&] {
        a.setDestination(target);
        e.frames(1);
    };
    // 300 frames are 5 s, enough for 17.5 m at 3.5 m/s, where only 8 m are needed to come within 2
    // m of the target.
    for (int i = 0; i < 300; ++i) chase();
    const float gap = flatDistance(a.transform().position(), target);
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
    // The lower bound catches an agent that ignores its stopping distance and walks right up to
    // the target, which the check above would let pass.
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    for (int i = 0; i < 120; ++i) chase();  // still held, no creeping
    EXPECT_NEAR(flatDistance(a.transform().position(), target), gap, 0.01f);
    target = {4, 0, 6};  // the target walks away: the chase resumes
    for (int i = 0; i < 300; ++i) chase();
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
    EXPECT_NEAR(flatDistance(a.transform().position(), target), 2.0f, 0.8f);
}

TEST_F(Agents, AStoppedAgentBrakesAndKeepsItsPath) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    a.setDestination({6, 0, 0});
    e.frames(60);
    a.setStopped(true);
    e.frames(1);
    EXPECT_GT(glm::length(a.velocity()), 0.1f);  // braking takes a while at its acceleration
    e.frames(60);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
    EXPECT_TRUE(a.hasPath());
    const Vec3 halted = a.transform().position();
    e.frames(30);
    // Compared exactly: once halted, the agent must not drift at all, although it still has a
    // path.
    EXPECT_EQ(a.transform().position(), halted);
    a.setStopped(false);
    // No new destination is set, so arriving proves that the path kept during the stop is taken up
    // again.
    EXPECT_GT(runUntil([&] { return a.remainingDistance() < 0.05f; }), 0);
}

TEST_F(Agents, WithoutAutoBrakingTheLastStretchIsAtFullSpeed) {
    auto framesToArrive = [&](bool braking) {
        // Each run gets a fixture of its own, so the second agent does not meet the first one
        // still standing at the destination. The floor of the outer fixture is not used.
        NavFixture f;
        f.floor();
        f.nav.build();
        NavMeshAgent& a = f.agent("A", {-6, 0, 0});
        a.autoBraking = braking;
        a.stoppingDistance = 0.05f;
        a.setDestination({6, 0, 0});
        // Arrival is judged by position, because the agent without braking may still be moving
        // fast when it gets there.
        const int arrival = f.runUntil([&] { return flatDistance(a.transform().position(), {6, 0, 0}) < 0.1f; });
        f.e.frames(600);  // overshooting or not, it settles there
        EXPECT_NEAR(flatDistance(a.transform().position(), {6, 0, 0}), 0, 0.1f);
        EXPECT_LT(glm::length(a.velocity()), 0.01f);
        return arrival;
    };
    const int braking = framesToArrive(true), coasting = framesToArrive(false);
    ASSERT_GT(braking, 0);
    ASSERT_GT(coasting, 0);
    EXPECT_LT(coasting, braking - 10);
    // 12 / 3.5 is 3.43 s; with 0.6 s allowed for speeding up that makes 4.03 s, so at most 241
    // frames.
    EXPECT_LT(coasting, (12 / 3.5f + 0.6f) * 60);  // cruising plus speeding up
}

TEST_F(Agents, WithoutUpdatePositionTheObjectIsFollowedNotMoved) {
    // The pattern of root-motion walkers: the animation moves the object, the agent is put back onto it.
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    a.updatePosition = false;
    a.updateRotation = false;
    a.setDestination({6, 0, 0});
    e.frames(30);
    EXPECT_EQ(a.transform().position(), Vec3(-6, 0, 0));
    // The identity rotation, w first: with updateRotation off the object has not turned towards +x
    // either.
    EXPECT_EQ(a.transform().rotation(), Quat(1, 0, 0, 0));
    EXPECT_GT(a.nextPosition().x, -5.5f);
    EXPECT_GT(a.desiredVelocity().x, 1);
    a.transform().setPosition({-5.8f, 0, 0.1f});
    // The object is moved first and the agent then set to the same place. Unlike warp, this keeps
    // the path, so a walker can do it again and again on its way.
    a.setNextPosition(a.transform().position());
    EXPECT_NEAR(glm::distance(a.nextPosition(), Vec3(-5.8f, 0, 0.1f)), 0, 0.01f);
    EXPECT_TRUE(a.hasPath());
}

TEST_F(Agents, TurningIsLimitedByTheAngularSpeed) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {0, 0, 0});
    a.angularSpeed = 60;
    a.updatePosition = false;  // walks on the spot in the simulation; only the turn is watched
    a.setDestination({0, 0, -8});  // straight behind it
    float previous = 0;
    for (int i = 0; i < 90; ++i) {
        e.frames(1);
        const Quat r = a.transform().rotation();
        const float turned = math::angle(r * math::forward, math::forward);
        // 60 degrees a second at 60 frames a second is 1 degree a frame, plus a little for
        // rounding. The angle is measured from the starting direction, so the difference between
        // two frames is that frame's turn.
        EXPECT_LE(turned - previous, 60.0f / 60.0f + 0.01f);
        previous = turned;
    }
    // 90 frames allow at most 90 degrees of the 180 needed. More than 80 shows that the agent
    // turns at close to its limit and not merely below it.
    EXPECT_GT(previous, 80);
}

TEST_F(Agents, DeactivatedAgentsLeaveTheCrowdAndRejoinWhereTheyAre) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    NavMeshAgent& other = agent("Other", {-6, 0, 4});
    a.setDestination({6, 0, 0});
    other.setDestination({6, 0, 4});
    e.frames(30);
    a.object().setActive(false);
    EXPECT_FALSE(a.isOnNavMesh());
    const Vec3 parked = a.transform().position();
    e.frames(30);
    EXPECT_EQ(a.transform().position(), parked);
    EXPECT_GT(other.transform().position().x, parked.x);  // the rest walk on
    // Moved while inactive, so that rejoining has to use the object's present place and not the
    // one where the agent left the crowd.
    a.transform().setPosition({2, 0, -5});
    a.object().setActive(true);
    EXPECT_TRUE(a.isOnNavMesh());
    // Rejoining does not bring back the old destination; the agent stands still until it is given
    // a new one.
    EXPECT_FALSE(a.hasPath());
    e.frames(10);
    EXPECT_NEAR(flatDistance(a.transform().position(), {2, 0, -5}), 0, 0.01f);
    EXPECT_TRUE(a.setDestination({-2, 0, -5}));
    EXPECT_GT(runUntil([&] { return a.remainingDistance() < 0.05f; }), 0);
}

TEST_F(Agents, WarpAndResetPath) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    a.setDestination({6, 0, 0});
    e.frames(20);
    EXPECT_TRUE(a.warp({3, 2, 3}));  // snapped down onto the floor
    EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(3, 0, 3)), 0, 0.01f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.warp({50, 0, 50}));
    // A refused warp leaves the agent where the last good one put it.
    EXPECT_NEAR(glm::distance(a.transform().position(), Vec3(3, 0, 3)), 0, 0.01f);
    a.setDestination({-3, 0, 3});
    e.frames(10);
    a.resetPath();
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0);
    // resetPath drops the path at once, but the agent may still have speed to lose, so it gets a
    // second to come to rest.
    e.frames(60);
    EXPECT_LT(glm::length(a.velocity()), 0.01f);
}

TEST_F(Agents, OffTheMeshNothingMovesAndNothingBreaks) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("Lost", {40, 0, 40});
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.setDestination({0, 0, 0}));
    EXPECT_FALSE(a.hasPath());
    e.frames(10);
    // Exactly where it was put: an agent too far from the mesh is not pulled onto it.
    EXPECT_EQ(a.transform().position(), Vec3(40, 0, 40));
    NavMeshAgent& b = agent("B", {0, 0, 0});
    EXPECT_FALSE(b.setDestination({40, 0, 40}));  // no mesh near the destination
    EXPECT_FALSE(b.pathPending());
}

TEST_F(Agents, ARebuildKeepsAgentsAndTheirDestinations) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, -5});
    a.setDestination({-6, 0, 5});
    e.frames(30);
    const Vec3 before = a.transform().position();
    // After 30 frames the agent has covered at most 1.75 m at 3.5 m/s, so it is still south of z =
    // -3 and the new wall does not take the ground from under it.
    wall(-10, 5);  // a wall appears in the way
    ASSERT_TRUE(nav.build());
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_NEAR(flatDistance(a.transform().position(), before), 0, 0.01f);
    float eastmost = -100;
    // The destination is not set again after the rebuild. The old path ran straight along x = -6,
    // so going east of x = 5 proves that a new one was found.
    EXPECT_GT(runUntil([&] {
        eastmost = std::max(eastmost, a.transform().position().x);
        return a.remainingDistance() < 0.05f;
    }), 0);
    EXPECT_GT(eastmost, 5);  // round the wall
}

TEST_F(Agents, TheCrowdGrowsPastItsFirstSize) {
    ASSERT_TRUE(nav.build());
    std::vector<NavMeshAgent*> all;
    for (int i = 0; i < 80; ++i) {
        // Ten to a row, 2 m apart: agent 0 stands at (-9, -9), agent 37 at (5, -3) and agent 79 at
        // (9, 5), all on the floor.
        NavMeshAgent& a = agent("A", {-9 + (i % 10) * 2.0f, 0, -9 + (i / 10) * 2.0f});
        a.radius = 0.3f;
        all.push_back(&a);
    }
    all.front()->setDestination({9, 0, -9});
    e.frames(5);
    for (NavMeshAgent* a : all) EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(all.front()->hasPath());
}

TEST_F(Agents, TheCrowdMovesAfterUpdateAndBeforeLateUpdate) {
    // Notes where the agent stands at two points of the same frame. The agent pointer must be set
    // before the first frame, as both callbacks use it unchecked.
    struct Watcher : Component {
        NavMeshAgent* agent = nullptr;
        Vec3 inUpdate{}, inLateUpdate{};
        void update() override { inUpdate = agent->transform().position(); }
        void lateUpdate() override { inLateUpdate = agent->transform().position(); }
    };
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    auto& w = e.instantiateEmpty("Watcher").addComponent<Watcher>();
    w.agent = &a;
    a.setDestination({6, 0, 0});
    e.frames(10);
    // Both values come from the last frame run, so the difference is the step the crowd took
    // between the two callbacks.
    EXPECT_GT(w.inLateUpdate.x, w.inUpdate.x);
    // A paused game moves no one.
    e.time().timeScale = 0;
    const Vec3 paused = a.transform().position();
    e.frames(10);
    EXPECT_EQ(a.transform().position(), paused);
}

TEST_F(Agents, DestroyedAgentsAreGoneFromTheCrowd) {
    ASSERT_TRUE(nav.build());
    NavMeshAgent& a = agent("A", {-6, 0, 0});
    NavMeshAgent& b = agent("B", {-6, 0, 2});
    a.setDestination({6, 0, 0});
    b.setDestination({6, 0, 2});
    e.frames(5);
    // From here on only b is used, since the reference to the destroyed agent must not be touched
    // again.
    e.destroy(a.object());
    e.frames(5);
    EXPECT_TRUE(b.hasPath());
    EXPECT_GT(runUntil([&] { return b.remainingDistance() < 0.05f; }), 0);
}

// A plain TEST, because NavFixture would add the navigation system whose absence is tested here.
// The message is expected as soon as the component is added, before a frame has run.
TEST(AgentsWithoutNavigation, ReportTheMissingSystemAndStayInert) {
    TestEngine e;
    SceneObject& o = e.instantiateEmpty("Walker");
    auto& a = o.addComponent<NavMeshAgent>();
    EXPECT_TRUE(e.log().contains("NavMeshAgent on Walker: the engine has no navigation mesh"));
    EXPECT_FALSE(a.setDestination({1, 0, 1}));
    EXPECT_FALSE(a.warp({1, 0, 1}));
    EXPECT_EQ(a.velocity(), Vec3(0));
    e.frames(2);
}

}  // namespace
