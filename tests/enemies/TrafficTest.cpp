// The destructible vehicle, the burnt look, the background characters and the throwing challenge's ball
// spawner and swaying target.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "enemies/BurnOut.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/GenericNPC.h"
#include "enemies/ShooterRig.h"
#include "enemies/SimpleAgent.h"
#include "enemies/Spwan.h"
#include "enemies/targetScript.h"
#include "enemies/WalkRoute.h"
#include "levels/LevelBase.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "player/ProjectileMotion.h"

using namespace test;
using namespace game;

namespace {

// Counts the vehicles reported destroyed.
struct CountingLevel : LevelBase {
    // The vehicle knows nothing of this test type, so the count rises only when it calls
    // TaskComplete through the base class.
    int tasks = 0;
    void TaskComplete() override { ++tasks; }
};

// A straight road of 30 units along x at z = 10, with a car already driving on it. The raw
// pointers refer to objects living in the arena, so they are good only as long as the Road itself.
struct Road {
    CombatArena a;
    SplinePath* path = nullptr;
    DestructableVehicle* car = nullptr;
    CountingLevel* level = nullptr;

    // With withLevel false the level pointer stays null, which gives a vehicle that has nobody to
    // report to.
    explicit Road(bool withLevel = true) {
        path = a.object("Path", {0, 0, 0}, 0, [](SceneObject& o) {
            o.addComponent<SplinePath>().points = {{-15, 0, 10}, {15, 0, 10}};
        }).getComponent<SplinePath>();
        if (withLevel) level = a.object("Level", {}, 0, [](SceneObject& o) { o.addComponent<CountingLevel>(); })
                                     .getComponent<CountingLevel>();
        // The follower is created standing still and is set going only by Go(), once the path has
        // been handed over.
        car = a.object("Car", {}, 0, [&](SceneObject& o) {
            auto& follower = o.addComponent<SplineFollower>();
            follower.moving = false;
            follower.speed = 6;
            auto& vehicle = o.addComponent<DestructableVehicle>();
            vehicle.spline = &follower;
            vehicle.level = level;
        }).getComponent<DestructableVehicle>();
        car->SetPath(path);
        car->Go();
    }
    SplineFollower& follower() { return *car->spline; }
};

// The arena runs 60 frames to a second: at speed 6 the car covers 6 units in 60 frames. Two and a
// half seconds are therefore 150 frames, and the checks stand on either side of that, at 148 and
// 152.
TEST(DestructableVehicle, DestroyedStopsItReportsOneTaskAndSwitchesItOffAfterTwoAndAHalfSeconds) {
    for (bool withLevel : {true, false}) {
        SCOPED_TRACE(withLevel);
        Road r(withLevel);
        r.a.frames(60);
        EXPECT_NEAR(r.follower().distance, 6, 0.2f);
        r.car->Destroyed();
        // The second call is deliberate: a vehicle hit again after its destruction must not be
        // reported twice, so the count below stays at 1.
        r.car->Destroyed();
        if (withLevel) {
            EXPECT_EQ(r.level->tasks, 1);
        }
        EXPECT_TRUE(r.car->destroyed);
        // The distance is compared exactly later on, so even a slow roll after the destruction
        // would fail the test.
        const float stoppedAt = r.follower().distance;
        r.a.frames(148);
        EXPECT_EQ(r.follower().distance, stoppedAt);
        EXPECT_TRUE(r.car->object().activeSelf());
        r.a.frames(4);
        EXPECT_FALSE(r.car->object().activeSelf());
    }
}

TEST(DestructableVehicle, OneDestroyedWhilePausedStaysPausedAndIsStillReported) {
    Road r;
    r.a.frames(10);
    // The pause comes first, so that the destruction meets a follower that is already paused. The
    // report is expected at once, before another frame runs, and the pause must outlast the
    // following second.
    r.car->Stop();
    r.car->Destroyed();
    EXPECT_EQ(r.level->tasks, 1);
    r.a.frames(60);
    EXPECT_TRUE(r.follower().paused());
}

TEST(BurnOut, BurnCharsTheMaterialASecondLater) {
    CombatArena a;
    BurnOut* burn = nullptr;
    a.object("Wreck", {}, 0, [&](SceneObject& o) {
        auto& rend = o.addComponent<MeshRenderer>();
        rend.material.color = {0.7f, 0.1f, 0.1f, 1};
        burn = &o.addComponent<BurnOut>();
        burn->rend = &rend;
    });
    a.frames(1);
    burn->Burn();
    // 59 frames are just short of a second, so the paint is still the original red. Two more make
    // 61 and take it past the change, where red drops from 0.7 to 0.16 while alpha stays at 1.
    a.frames(59);
    EXPECT_FLOAT_EQ(burn->mat->color.r, 0.7f);
    a.frames(2);
    EXPECT_FLOAT_EQ(burn->mat->color.r, 0.16f);
    EXPECT_FLOAT_EQ(burn->mat->color.a, 1);
}

TEST(SimpleAgent, WalksAlongItsPathByRootMotionAndStandsWithoutADestination) {
    CombatArena a;
    SceneObject& walker = a.object("Walker", {5, 0, 0}, 0, [&](SceneObject& o) {
        o.addComponent<Animator>().controller = a.assets().get<AnimatorController>("Pedestrian");
        o.getComponent<Animator>()->applyRootMotion = true;
        auto& agent = o.addComponent<NavMeshAgent>();
        agent.speed = 1.5f;
        o.addComponent<SimpleAgent>();
    });
    Animator& anim = *walker.getComponent<Animator>();
    // Half a second without a destination must leave the walker exactly where it was placed; the
    // comparison has no tolerance, so any drift from the animation shows.
    a.frames(30);
    EXPECT_FALSE(anim.getBool("move"));
    EXPECT_EQ(walker.transform().position(), Vec3(5, 0, 0));

    walker.getComponent<NavMeshAgent>()->setDestination({5, 0, 12});
    // Four seconds at 1.5 units a second allow about 6 units, so the goal 12 units away is not
    // reached and "move" is still set. Asking for more than 3 leaves room for starting up.
    a.frames(240);
    EXPECT_TRUE(anim.getBool("move"));
    EXPECT_GT(walker.transform().position().z, 3) << "the walk moved it";
    // A forward z above 0.9 means the walker faces within about 26 degrees of its direction of
    // travel.
    EXPECT_GT(walker.transform().forward().z, 0.9f);
    // The animation moves the object while the agent keeps a position of its own, so the two must
    // be held together or the path following would run away from the visible figure.
    EXPECT_LT(glm::distance(walker.getComponent<NavMeshAgent>()->nextPosition(), walker.transform().position()), 0.1f);
}

// A walking citizen goes to each waypoint in turn, rests there, and starts the round again.
TEST(WalkRoute, WalksToEachWaypointInTurnRestsThereAndGoesRoundAgain) {
    CombatArena a;
    Transform& north = a.object("North", {5, 0, 10}, 0, [](SceneObject&) {}).transform();
    Transform& south = a.object("South", {5, 0, -4}, 0, [](SceneObject&) {}).transform();
    SceneObject& walker = a.object("Walker", {5, 0, 0}, 0, [&](SceneObject& o) {
        o.addComponent<Animator>().controller = a.assets().get<AnimatorController>("Pedestrian");
        o.getComponent<Animator>()->applyRootMotion = true;
        o.addComponent<NavMeshAgent>().speed = 1.5f;
        o.addComponent<SimpleAgent>();
        auto& route = o.addComponent<WalkRoute>();
        // The waypoints lie 14 units apart on either side of the start, a leg of a little over
        // nine seconds at speed 1.5.
        route.waypoints = {&north, &south};
        route.pause = 2;
    });
    auto distanceTo = [&](const Transform& t) { return glm::distance(walker.transform().position(), t.position()); };
    // Runs the arena until the walker is within one unit of the waypoint and gives the number of
    // frames it took, or -1 after 1200 frames (20 seconds). Each call carries on from where the
    // last one left the walker, so the order of the calls below is the order of the round.
    auto framesUntilAt = [&](const Transform& t) {
        for (int frame = 1; frame <= 1200; ++frame) {
            a.frames(1);
            if (distanceTo(t) < 1.0f) return frame;
        }
        return -1;
    };
    ASSERT_NE(framesUntilAt(north), -1);
    a.frames(60);  // resting: still there
    EXPECT_LT(distanceTo(north), 1.0f);
    ASSERT_NE(framesUntilAt(south), -1);
    EXPECT_NE(framesUntilAt(north), -1) << "the round starts again";
}

TEST(GenericNPC, EachEnableDrawsPoseOneTwoOrThreeAndNeverFour) {
    CombatArena a;
    SceneObject& npc = a.object("Bystander", {}, 0, [&](SceneObject& o) {
        o.addComponent<Animator>().controller = a.assets().get<AnimatorController>("Bystander");
        o.addComponent<GenericNPC>();
    });
    // Comparing the whole set checks both sides at once: each of the three poses turns up and no
    // other value does. If the poses are equally likely, 60 draws miss one of them less than once
    // in a billion runs.
    std::set<float> poses;
    for (int i = 0; i < 60; ++i) {
        npc.setActive(false);
        npc.setActive(true);
        // The pose is read with no frame in between, so it has to be drawn during the enabling
        // itself.
        poses.insert(npc.getComponent<Animator>()->getFloat("pose"));
    }
    EXPECT_EQ(poses, (std::set<float>{1, 2, 3}));
}

// The launcher is made first because the spawner and the target both point to it; its debugPath is
// the state that tells the target whether aiming is going on.
struct ThrowRange {
    CombatArena a;
    ProjectileMotion* launcher = nullptr;
    Spwan* spawner = nullptr;
    targetScript* target = nullptr;

    ThrowRange() {
        launcher = a.object("Launcher", {0, 0, 2}, 0, [](SceneObject& o) { o.addComponent<ProjectileMotion>(); })
                       .getComponent<ProjectileMotion>();
        // Each component needs its double braces: the inner pair is a key with its value, the
        // outer one makes it an object in the list. The Rigidbody is what the launcher is expected
        // to hold as its ball.
        nlohmann::json ball = {{"name", "Ball"}, {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}}}};
        spawner = a.object("Spawner", {0, 1.5f, 2}, 0, [&](SceneObject& o) {
            auto& s = o.addComponent<Spwan>();
            s.balls = AssetRef<Template>("Ball", std::make_shared<Template>(Template{"Ball", "", ball}));
            s.projectileMotion = launcher;
        }).getComponent<Spwan>();
        target = a.object("Target", {3, 2, 10}, 0, [&](SceneObject& o) {
            o.addComponent<targetScript>().projection = launcher;
        }).getComponent<targetScript>();
    }
};

TEST(Spwan, TheBallHangsStillAtTheSpawnerAndTheLauncherAims) {
    ThrowRange c;
    c.a.frames(30);
    ASSERT_TRUE(c.spawner->ballRef);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c.spawner->ballRef->transform().position(), Vec3(0, 1.5f, 2), 1e-4f)));
    EXPECT_TRUE(c.launcher->debugPath);
    EXPECT_EQ(c.launcher->ball.get(), c.spawner->ballRef->getComponent<Rigidbody>());
    // Shortly after the start there is a fresh ball and no other is due; 300 frames later one is.
    EXPECT_FALSE(c.spawner->ShouldSpawn());
    c.a.frames(300);
    EXPECT_TRUE(c.spawner->ShouldSpawn());

    // The challenge over, its spawner is switched off: a landing that still asks for a ball gets none.
    SceneObject* last = c.spawner->ballRef.get();
    c.spawner->object().setActive(false);
    c.spawner->Spawn();
    EXPECT_EQ(c.spawner->ballRef.get(), last);
}

TEST(targetScript, SwaysOneUnitEitherWayWhileAimingAndFreezesWhereItIsAfterAThrow) {
    ThrowRange c;
    // Both start outside the range the target can reach, so the first frame replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 400; ++i) {  // 8 s, more than one period of 2 pi seconds
        c.a.frames(1);
        lowest = std::min(lowest, c.target->transform().localPosition().x);
        highest = std::max(highest, c.target->transform().localPosition().x);
    }
    // The target was placed at x = 3, so one unit either way gives 2 and 4.
    EXPECT_NEAR(lowest, 2, 0.01f);
    EXPECT_NEAR(highest, 4, 0.01f);
    // Clearing the flag stands in for a throw: no ball has to fly for the target to stop.
    c.launcher->debugPath = false;
    const Vec3 frozen = c.target->transform().localPosition();
    c.a.frames(60);
    EXPECT_EQ(c.target->transform().localPosition(), frozen);
    // An x other than 3 shows that the target kept its swayed position and did not snap back to
    // the middle.
    EXPECT_NE(frozen.x, 3);
}

}  // namespace
