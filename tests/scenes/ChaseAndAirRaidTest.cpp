// The Highway Chase and Air Raid missions in the shipped Gameplay scene: the cars take their routes in turn and
// a fireball in a car's weak point wrecks it; the helicopter waits to be seen, its engine fire is its bar on the
// HUD, and an idle hero under it is shot down and fails the level.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/Chopper.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/Enemy.h"
#include "interaction/Fire.h"
#include "levels/Level6.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "platform/ui/Ui.h"
#include "player/Player.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

// Plays two shipped missions on the fixed time step and checks them by what becomes active in the
// scene. Each mission's fixture loads its level in its constructor, so a test body begins one
// frame after the load. From there a test moves the hero by hand, lets simulated time pass with
// seconds() or runUntil(), and reads goals, checkpoints and HUD panels by path. The waits add up:
// each expectation about timing counts from the steps already run before it.
struct MissionScene : ::testing::Test {
    GameEngine e;

    void start(int level) {
        e.addRunSystems();
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
    }
    // The added 0.5 rounds to the nearest whole step. With a step of 0.02 s, 0.8 s is 40 steps,
    // and a quotient that came out just under 40 would otherwise be cut to 39.
    void seconds(float s) { e.runFrames(static_cast<int>(s / e.time().fixedDeltaTime + 0.5f), e.time().fixedDeltaTime); }
    // Steps first and asks afterwards, so `done` runs once after each step and may itself act on
    // the scene, as the fire tests do. The limit is simulated seconds, not wall-clock time.
    bool runUntil(const std::function<bool()>& done, float limit) {
        for (float t = 0; t < limit; t += e.time().fixedDeltaTime) {
            e.runFrames(1, e.time().fixedDeltaTime);
            if (done()) return true;
        }
        return false;
    }
    void putHeroAt(const Vec3& p) {
        e.at("Hero").transform().setPosition(p);
        // The hero is moved through his transform, so the physics world is told at once instead of
        // keeping his old place.
        e.system<PhysicsWorld>()->syncTransforms();
    }
    // Reads the whole parent chain: an object that is on under a switched-off parent counts as not
    // shown.
    bool shown(std::string_view path) { return e.at(path).activeInHierarchy(); }
};

struct HighwayChase : MissionScene {
    static constexpr const char* level = "Levels/5 Highway Chase";
    HighwayChase() { start(5); }
    Level6& chase() { return e.get<Level6>(level); }
    // A fireball flying at the car's flank from 2.5 m out, `ahead` metres before or behind the car's middle.
    void fireballAt(DestructableVehicle& car, float ahead) {
        const Transform& t = car.object().transform();
        // Up cross forward gives the car's right: for a car facing +z it is +x. The fireball
        // starts on that side and is turned to face back along -right, into the flank.
        const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), t.forward()));
        const Vec3 from = t.position() + t.forward() * ahead + right * 2.5f + Vec3(0, 0.8f, 0);
        e.instantiate(*e.assets().get<Template>("Fireball"), from, math::lookRotation(-right, Vec3(0, 1, 0)));
        // The aim is taken from where the car stands now, so its drive along the spline is paused
        // while the fireball crosses the gap.
        car.spline->Pause(0);
    }
};

TEST_F(HighwayChase, EachFireballedCarSendsTheNextUntilTheOverpassEndsTheLevel) {
    const std::string paths[] = {"South Loop", "Plaza Loop", "South Loop"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DestructableVehicle& car = *chase().cars[i];
        // Waiting up to 3 s leaves a second of slack over the 2 s gap. The car must be active
        // before its position is used for aiming.
        ASSERT_TRUE(runUntil([&] { return car.object().activeSelf(); }, 3)) << "each car sets off 2 s after the last";
        EXPECT_EQ(car.spline->path->object().name(), paths[i]);
        seconds(1);
        // Negative is behind the middle, so this hits 1.3 m towards the rear. The bonnet test
        // fires 1.9 m ahead of the middle, and together they tie the wreck to where the fireball
        // lands.
        fireballAt(car, -1.3f);
        seconds(0.8f);
        EXPECT_TRUE(car.destroyed);
    }
    EXPECT_TRUE(shown(std::string(level) + "/Goals/Goal1")) << "return to the overpass";
    EXPECT_TRUE(shown(std::string(level) + "/Checkpoints/Checkpoint1"));
    putHeroAt({0, 6.4f, -37});
    seconds(0.2f);
    EXPECT_TRUE(shown("HUD/BehaviourCanvas/ObjectiveCompletePanel"));
}

TEST_F(HighwayChase, AFireballOnTheCarsBonnetWrecksNothing) {
    DestructableVehicle& car = *chase().cars[0];
    ASSERT_TRUE(runUntil([&] { return car.object().activeSelf(); }, 3));
    seconds(1);
    fireballAt(car, 1.9f);
    // The same wait as in the wrecking test, so a hit that counted would have shown by now.
    seconds(0.8f);
    EXPECT_FALSE(car.destroyed);
}

struct AirRaid : MissionScene {
    static constexpr const char* level = "Levels/6 Air Raid";
    static constexpr const char* heli = "Levels/6 Air Raid/Sky/Helicopter";
    AirRaid() { start(6); }
    void seeTheHelicopter() {
        putHeroAt({0, 0.2f, 10});
        seconds(0.2f);
    }
};

TEST_F(AirRaid, TheHelicopterWaitsUntilSeenThenItsFireIsItsBarAndPuttingItOutReleasesTheGunmen) {
    SplineFollower& route = e.get<SplineFollower>(heli);
    seconds(8);
    EXPECT_FALSE(route.moving) << "it hovers until the hero comes in sight of it";
    EXPECT_FALSE(shown("HUD/Canvas/HelicopterBar"));

    seeTheHelicopter();
    EXPECT_TRUE(shown(std::string(level) + "/Goals/Goal1"));
    EXPECT_TRUE(shown("HUD/Canvas/HelicopterBar"));
    EXPECT_FLOAT_EQ(e.get<Image>("HUD/Canvas/HelicopterBar/Fill").fillAmount, 1);
    EXPECT_FLOAT_EQ(e.get<Chopper>(heli).speed, 60) << "it flies off";
    seconds(4);
    // About 4.2 s after the hero stepped into view: the speed is already set, but the route must
    // not have started. The next check comes at about 8.7 s, so the departure has to fall between
    // the two.
    EXPECT_FALSE(route.moving) << "it first fires from where it was seen";
    seconds(4.5f);
    EXPECT_TRUE(route.moving) << "and then goes on its way";

    Fire& engine = e.get<Fire>(std::string(heli) + "/Body/EngineFire");
    // The predicate does the work: it sprays once per step and then asks whether the fire is out,
    // for at most 10 s.
    ASSERT_TRUE(runUntil([&] {
        engine.Extinguish();
        return engine.extinguished();
    }, 10));
    seconds(0.1f);
    EXPECT_FALSE(shown("HUD/Canvas/HelicopterBar"));
    EXPECT_TRUE(shown(std::string(level) + "/Goals/Goal2"));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(shown(std::string(level) + "/Gunmen/Gunman " + std::to_string(i)));
    seconds(3.1f);
    EXPECT_FALSE(shown(heli)) << "gone after its explosion";

    for (int i = 1; i <= 3; ++i) {
        // Damage is repeated until isDead rather than for a fixed number of hits, so the test does
        // not depend on how much health a gunman has.
        Enemy& gunman = e.get<Enemy>(std::string(level) + "/Gunmen/Gunman " + std::to_string(i));
        while (!gunman.isDead) gunman.TakeDamage(20, true);
    }
    seconds(0.1f);
    EXPECT_TRUE(shown("HUD/BehaviourCanvas/ObjectiveCompletePanel"));
}

TEST_F(AirRaid, AnIdleHeroAmongTheGunmenIsShotDownAndTheLevelFails) {
    seeTheHelicopter();
    Fire& engine = e.get<Fire>(std::string(heli) + "/Body/EngineFire");
    ASSERT_TRUE(runUntil([&] {
        engine.Extinguish();
        return engine.extinguished();
    }, 10));
    // Putting the fire out has released the gunmen. The hero is set 12 m to the side of the first
    // one and gets no input from here on.
    putHeroAt(e.at(std::string(level) + "/Gunmen/Gunman 1").transform().position() + Vec3(12, 0, 0));
    EXPECT_TRUE(runUntil([&] { return shown("HUD/BehaviourCanvas/ObjectiveFailPanel"); }, 60));
    // Ties the fail panel to the hero's own death rather than to some other way of losing the
    // level.
    EXPECT_LE(e.get<Player>("Hero").hp, 0);
}

}  // namespace
