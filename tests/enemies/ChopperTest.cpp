// Enemy bullets (lifetime, range, what they hurt) and the attack helicopter: its stops with firing, its
// rotor, its pitch when it flies, and its fire as its health bar.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/Chopper.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/ShooterRig.h"
#include "interaction/Fire.h"
#include "platform/physics/SphereCollider.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "platform/ui/Ui.h"

using namespace test;
using game::Chopper;
using game::EnemyProjectile;

namespace {

// A bullet like the shipped one but at the component's own defaults, `at` and flying along `forward`.
EnemyProjectile& bullet(CombatArena& a, Vec3 at, Vec3 forward, int damage = 4) {
    // Filled in by the lambda, which object() runs before it returns, so the pointer is set when
    // it is dereferenced below.
    EnemyProjectile* made = nullptr;
    a.object("Bullet", at, 2, [&](SceneObject& o) {
        o.transform().setForward(forward);
        // Gravity and collisions do not move a kinematic body, so the flight is the component's
        // own doing.
        o.addComponent<Rigidbody>().setIsKinematic(true);
        auto& sphere = o.addComponent<SphereCollider>();
        sphere.setRadius(0.1f);
        sphere.setIsTrigger(true);
        made = &o.addComponent<EnemyProjectile>();
        made->damage = damage;
    });
    return *made;
}

TEST(EnemyProjectile, FliesTwentyFiveMetresInFiveSecondsThenIsGone) {
    CombatArena a;
    // Ten metres to the side of the hero, so nothing is touched and the lifetime alone ends the
    // flight.
    EnemyProjectile& b = bullet(a, {10, 1, 0}, {0, 0, 1});
    SceneObject& o = b.object();
    // 294 frames are 4.9 s, and at 5 m/s that is 24.5 m. Ten more frames pass the 5 s of life,
    // after which the bullet is looked up by name because the reference to it is no longer valid.
    a.frames(294);
    EXPECT_NEAR(o.transform().position().z, 24.5f, 0.1f);
    a.frames(10);
    EXPECT_EQ(countObjects(a, "Bullet"), 0);
}

TEST(EnemyProjectile, HurtsTheHeroItTouchesAndEndsWithoutDamageOnAnythingElse) {
    struct Case {
        const char* name;
        const char* tag;    // of a trigger box in the bullet's way, or nullptr for the hero
        bool withPlayer;
    };
    for (const Case c : {Case{"hero", nullptr, true}, Case{"another trigger", "Untagged", false},
                         Case{"tagged Player but no hero", "Player", false}}) {
        SCOPED_TRACE(c.name);
        CombatArena a;
        a.hero.setTag("Player");
        // The zone stands at z = -3, between the bullet's start at -8 and the hero at 0, so the
        // bullet meets it first.
        if (c.tag)
            a.object("Zone", {0, 1, -3}, 0, [&](SceneObject& o) {
                o.setTag(c.tag);
                auto& box = o.addComponent<BoxCollider>();
                box.setSize({2, 2, 0.5f});
                box.setIsTrigger(true);
            });
        bullet(a, {0, 1.2f, -8}, {0, 0, 1}, 4);
        const float hp = a.player.hp;
        // 2.5 s are enough for the 7.5 m or so to the hero at 5 m/s, but only half the bullet's
        // lifetime. A bullet that is gone by then ended by touching something.
        a.frames(150);
        EXPECT_EQ(countObjects(a, "Bullet"), 0);
        EXPECT_EQ(hp - a.player.hp, c.withPlayer ? 4 : 0);
    }
}

// Builds a helicopter on a closed square route 10 m up, with a body that carries the rotor, the
// gun and a burning engine. The tests call its operations directly, advance the arena and read the
// path follower, the markers of its shots, the angles of its parts and the bar.
struct Helicopter {
    CombatArena a;
    Chopper* chopper = nullptr;
    SplineFollower* follower = nullptr;
    game::Fire* fire = nullptr;
    Image* bar = nullptr;

    explicit Helicopter(float extinguishTime = 3) {
        SceneObject& route = a.object("Route", {0, 10, 0}, 0, [](SceneObject& o) {
            o.addComponent<SplinePath>().points = {{-20, 0, 20}, {20, 0, 20}, {20, 0, -20}, {-20, 0, -20}};
            o.getComponent<SplinePath>()->closed = true;
        });
        bar = a.object("Bar", {0, 0, 0}, 0, [](SceneObject& o) { o.addComponent<Image>(); }).getComponent<Image>();
        a.object("Chopper", {0, 10, 20}, 0, [&](SceneObject& o) {
            follower = &o.addComponent<SplineFollower>();
            follower->path = route.getComponent<SplinePath>();
            chopper = &o.addComponent<Chopper>();
            chopper->sm = follower;
            chopper->bulletPrefab = markerTemplate("Shot");
            chopper->bar = bar;
        });
        // The parts need the chopper's transform as their parent, so they are made after it. Their
        // references are therefore set once it is already switched on, and before the first frame
        // runs.
        SceneObject& body = a.object("Body", {0, 0, 0}, 0, [](SceneObject&) {}, &chopper->transform());
        SceneObject& rotor = a.object("Rotor", {0, 1, 0}, 0, [](SceneObject&) {}, &body.transform());
        SceneObject& gun = a.object("Gun", {0, -1, 1}, 0, [](SceneObject&) {}, &body.transform());
        a.object("Engine", {0, 0, -1}, 0, [&](SceneObject& o) {
            fire = &o.addComponent<game::Fire>();
            fire->extinguishTime = extinguishTime;
        }, &body.transform());
        chopper->child = &body.transform();
        chopper->upperFan = &rotor.transform();
        chopper->shootingPoint = &gun.transform();
        chopper->f = fire;
    }
};

TEST(Chopper, AStopHoldsThePathForFiveSecondsFiringEveryQuarterSecondPlusAFrame) {
    Helicopter h;
    h.a.frames(30);
    h.chopper->Pause();
    EXPECT_TRUE(h.follower->paused());
    std::vector<int> shotFrames;
    int shots = 0;
    // The stop takes 300 frames; ten more leave room to see it end.
    for (int frame = 1; frame <= 310; ++frame) {
        h.a.frames(1);
        const int now = countObjects(h.a, "Shot");
        // Notes the frames in which the number of markers grew, from which the gaps between shots
        // are measured.
        if (now > shots) shotFrames.push_back(frame);
        shots = now;
    }
    // 0.25 s is 15 frames; the countdown is tested before it is lowered, so each shot takes a frame more
    // (two when the fifteen subtractions of 1/60 leave a rounding crumb above zero).
    ASSERT_GE(shotFrames.size(), 2u);
    EXPECT_GE(shotFrames[0], 16);
    EXPECT_LE(shotFrames[0], 17);
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 16);
        EXPECT_LE(shotFrames[i] - shotFrames[i - 1], 17);
    }
    // One shot every 16 or 17 frames gives 300 / 17 = 17 or 300 / 16 = 18 whole intervals.
    EXPECT_GE(shots, 17);  // 300 frames of stop
    EXPECT_LE(shots, 18);
    EXPECT_FALSE(h.follower->paused());
    EXPECT_FALSE(h.chopper->ShouldShoot);
}

TEST(Chopper, BulletsAreAimedAtTheMiddleOfTheHerosBody) {
    Helicopter h;
    h.a.frames(2);
    h.chopper->Shoot();
    SceneObject* shot = h.a.activeScene().find("Shot");
    ASSERT_NE(shot, nullptr);
    const Vec3 chest = h.a.hero.transform().position() + Vec3{0, 0.9f, 0};  // the capsule's centre
    const Vec3 toHero = glm::normalize(chest - shot->transform().position());
    // A cosine above 0.9999 means less than a degree off. Aiming at the feet, 0.9 m lower, would
    // miss by more than that from this height and distance.
    EXPECT_GT(glm::dot(shot->transform().forward(), toHero), 0.9999f);
}

TEST(Chopper, TheRotorTurnsPerFrameAndFlySpinsItUpAndPitchesTheBody) {
    Helicopter h;
    h.a.frames(1);
    auto rotorAngle = [&] { return h.chopper->upperFan->localEulerAngles().z; };
    const float before = rotorAngle();
    h.a.frames(10);
    // Adding 360 before taking the remainder keeps the difference right across the wrap: from 355
    // to 5 is -350 + 360 = 10. Ten frames at one degree each make the 10.
    EXPECT_NEAR(std::fmod(rotorAngle() - before + 360, 360), 10, 0.01f);
    h.chopper->Fly();
    h.a.frames(1);
    const float spun = rotorAngle();
    h.a.runFrames(1, 0.1f);  // a long frame turns it no further
    EXPECT_NEAR(std::fmod(rotorAngle() - spun + 360, 360), 60, 0.01f);
    h.a.frames(60);
    // The pitch is reached over time and sits on the body, so the object that follows the path is
    // not tilted by it.
    EXPECT_NEAR(h.chopper->child->localEulerAngles().x, 35, 0.01f);
}

TEST(Chopper, TheBarIsTheFireLeftToPutOutAndNeverNaN) {
    // A fire that takes 0 s to put out would make the share left 0 / 0; the bar must read 0 in
    // that case, not NaN.
    for (const float start : {3.0f, 0.0f}) {
        SCOPED_TRACE(start);
        Helicopter h(start);
        h.a.frames(2);
        EXPECT_FALSE(std::isnan(h.bar->fillAmount));
        EXPECT_EQ(h.bar->fillAmount, start > 0 ? 1 : 0);
        // Calls once per frame, as a steady jet would. The 240 frames are 4 s, a second more than
        // the larger time to put the fire out.
        for (int i = 0; i < 240 && !h.fire->extinguished(); ++i) {
            h.fire->Extinguish();
            h.a.frames(1);
        }
        EXPECT_TRUE(h.fire->extinguished());
        EXPECT_EQ(h.bar->fillAmount, 0);
    }
}

}  // namespace
