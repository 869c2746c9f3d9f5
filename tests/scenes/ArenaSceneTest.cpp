// The shipped Arena with the systems of a real run: the hero, driven only through the on-screen controls,
// beats one enemy of each kind and a chase car, and dies when it stands and lets the gunmen shoot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "enemies/AdvancedEnemy.h"
#include "enemies/Chopper.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/EnhancedEnemy.h"
#include "enemies/MeleeEnemy.h"
#include "interaction/Fire.h"
#include "levels/Level6.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "platform/ui/Ui.h"
#include "player/AimBehaviour.h"
#include "player/FightBehaviour.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "support/ScenePlay.h"

using namespace test;
using namespace game;

namespace {

constexpr const char* enemyPaths[] = {"Enemies/Goon", "Enemies/Pistol Gunman", "Enemies/Rifle Gunman"};

class ArenaScene : public ::testing::Test, public ScenePlay {
protected:
    ArenaScene() : ScenePlay("Arena") { steps(1); }

    Transform& heroT() { return hero().transform(); }
    void clickShoot() { get<engine::Button>("HUD/Canvas/Controls/PlayerControls/Shoot").click(); }

    // Only the enemies named stay in the arena; the helicopter and the chase wait switched off, and the opening
    // shot, which would send the first car, is left out.
    void isolate(std::initializer_list<const char*> keep) {
        for (const char* path : enemyPaths)
            at(path).setActive(std::find_if(keep.begin(), keep.end(), [&](const char* k) {
                                   return std::string_view(k) == path;
                               }) != keep.end());
        at("Sky/Helicopter").setActive(false);
        at("Chase").setActive(false);
        at("Intro").setActive(false);
        seconds(1);
    }
    // Stands an enemy on the navigation mesh about `distance` m beyond the hero along the line of sight,
    // facing the hero.
    void standInView(const char* path, float distance) {
        SceneObject& o = at(path);
        const float behind = glm::distance(mainCamera().position(), heroT().position());
        Vec3 p = mainCamera().position() + mainCamera().forward() * (behind + distance);
        p.y = 0;
        if (auto* agent = o.getComponent<NavMeshAgent>()) agent->warp(p);
        o.transform().setPosition(p);
        o.transform().lookAt(Vec3(heroT().position().x, 0, heroT().position().z));
        e.system<PhysicsWorld>()->syncTransforms();
    }
    // Turns the aim onto `target` with the look axes, a few degrees a step, for `frames` frames.
    void aimAt(const std::function<Vec3()>& target, int frames, const std::function<void()>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            const Vec3 to = glm::normalize(target() - mainCamera().position());
            const Vec3 view = mainCamera().forward();
            const float yawError = glm::degrees(std::atan2(to.x, to.z) - std::atan2(view.x, view.z));
            const float wrapped = std::remainder(yawError, 360.0f);
            const float pitchError = glm::degrees(std::asin(to.y) - std::asin(view.y));
            controls->setAxis(Axis::MouseX, std::clamp(wrapped, -3.0f, 3.0f));
            controls->setAxis(Axis::MouseY, std::clamp(pitchError * 0.5f, -2.0f, 2.0f));
            steps(1);
            if (each) each();
        }
        controls->setAxis(Axis::MouseX, 0);
        controls->setAxis(Axis::MouseY, 0);
    }
    // Fireballs from the Shoot button, one a second, until `done`.
    bool shootUntil(const std::function<bool()>& done, int fireballs) {
        for (int i = 0; i < fireballs && !done(); ++i) {
            clickShoot();
            if (stepUntil(done, 60) != -1) break;
        }
        return done();
    }
};

TEST_F(ArenaScene, TheHeroBeatsOneOfEachKindAndAChaseCar) {
    isolate({"Enemies/Goon"});

    // The goon walks up from ahead; punches until it falls.
    MeleeEnemy& goon = get<MeleeEnemy>("Enemies/Goon");
    standInView("Enemies/Goon", 6);
    FightBehaviour& fight = get<FightBehaviour>("Hero");
    ASSERT_NE(stepUntil([&] { return fight.currentTarget.get() == &goon.transform(); }, 300), -1);
    for (int strike = 0; strike < 30 && !goon.isDead; ++strike) {
        ASSERT_NE(stepUntil([&] { return !fight.isAttacking; }, 100), -1);
        tap(KeyCode::Home);
    }
    EXPECT_TRUE(goon.isDead);

    // The gunmen: fireballs, which also stun the one with the pistol.
    seconds(1.5f);
    aim();
    for (const char* path : {"Enemies/Pistol Gunman", "Enemies/Rifle Gunman"}) {
        SCOPED_TRACE(path);
        at(path).setActive(true);
        standInView(path, 10);
        Enemy& gunman = get<Enemy>(path);
        EXPECT_TRUE(shootUntil([&] { return gunman.isDead; }, 12));
    }

    // The helicopter waits at its west hover; the beam puts out its engine fire.
    at("Sky/Helicopter").setActive(true);
    steps(2);
    get<SplineFollower>("Sky/Helicopter").Pause(0);
    Fire& engineFire = get<Fire>("Sky/Helicopter/Body/EngineFire");
    auto fire = [&] { return engineFire.transform().position(); };
    aimAt(fire, 120);
    controls->press(KeyCode::G);
    aimAt(fire, 400, [] {});
    controls->release(KeyCode::G);
    EXPECT_TRUE(engineFire.extinguished());
    EXPECT_EQ(get<Image>("HUD/Canvas/HelicopterBar/Fill").fillAmount, 0) << "the bar is empty";
    seconds(3.5f);
    EXPECT_FALSE(at("Sky/Helicopter").activeSelf()) << "it is gone after its explosion";

    // The chase: the first car laps the main street loop; a fireball meets it where it turns at the bottom.
    tap(KeyCode::End);
    seconds(1);
    aim();
    at("Chase").setActive(true);
    Level6& chase = get<Level6>("Chase");
    chase.DeployCar();
    seconds(2.5f);
    DestructableVehicle& car = *chase.cars[0];
    ASSERT_TRUE(car.object().activeSelf());
    SplinePath& loop = *car.spline->path;
    const float bottom = loop.distanceOfPoint(7);
    aimAt([&] { return loop.positionAt(bottom) + Vec3(0, 0.8f, 0); }, 90);
    // A fireball leaves its muzzle, 0.6 m ahead, 0.25 s after the press and flies 5 m/s. The car crosses the
    // line of fire side on at the bottom, and its zone reaches 1.5 m out from its flank: shoot so that the
    // fireball gets there as the car does. (Met head on, a fireball ends on the car's bonnet: the weak point
    // is its fuel tank and back half.)
    const float toFlank = glm::distance(heroT().position(), loop.positionAt(bottom)) - 1.5f - 0.6f;
    const float flight = 0.25f + toFlank / 5;
    for (int lap = 0; lap < 4 && !car.destroyed; ++lap) {
        ASSERT_NE(stepUntil([&] {
                      const float ahead = loop.wrap(bottom - car.spline->distance) / car.spline->speed;
                      return std::abs(ahead - flight) < 0.02f;
                  }, 1500), -1);
        clickShoot();
        stepUntil([&] { return car.destroyed; }, 240);
    }
    EXPECT_TRUE(car.destroyed);
    EXPECT_EQ(chase.carsDeployed, 1);
    seconds(2.6f);
    EXPECT_FALSE(car.object().activeSelf());
    EXPECT_EQ(chase.carsDeployed, 2) << "the next car is on its way";
}

TEST_F(ArenaScene, TheHeroDiesToTheGunmenWhenItStandsBetweenThem) {
    isolate({"Enemies/Pistol Gunman", "Enemies/Rifle Gunman"});
    standInView("Enemies/Pistol Gunman", 12);
    // The rifleman 10 m off: it walks up to 8 m and opens fire.
    at("Enemies/Rifle Gunman").transform().setPosition(heroT().position() + Vec3(-8, 0, 6));
    get<NavMeshAgent>("Enemies/Rifle Gunman").warp(heroT().position() + Vec3(-8, 0, 6));
    int deaths = 0;
    player().OnDeath.addListener([&] { ++deaths; });
    ASSERT_NE(stepUntil([&] { return player().isDead(); }, 60 * 60), -1);
    EXPECT_EQ(deaths, 1);
    seconds(2);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(get<AdvancedEnemy>("Enemies/Pistol Gunman").canSeePlayer);
    EnhancedEnemy& rifleman = get<EnhancedEnemy>("Enemies/Rifle Gunman");
    EXPECT_EQ(rifleman.stateMachine.currentState, &rifleman.shootState);
    EXPECT_LT(rifleman.gun->bulletRemaining, rifleman.gun->clipSize) << "both shot at it";
}

}  // namespace
