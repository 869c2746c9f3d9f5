// The shooter on the shipped AdvancedEnemy controller: the 3 m switch between gun and fists, punches every
// 1.5 s, a clip of shots and its reload, one bullet per shot, the stun of a projectile hit and its death.
#include <gtest/gtest.h>

#include "enemies/AdvancedEnemy.h"
#include "enemies/ShooterRig.h"

using namespace test;
using game::AdvancedEnemy;

namespace {

// Puts one AdvancedEnemy with its animator and gun into an arena. The constructor wires everything
// while the enemy is still switched off; the tests then advance the arena by frames and read the
// enemy, the gun and the markers left by its shots. The pointers refer to components owned by the
// arena's objects, so they must not outlive it.
struct Shooter {
    CombatArena a;
    AdvancedEnemy* enemy = nullptr;
    game::Gun* gun = nullptr;

    // A shooter `distance` m ahead of the hero, facing it; bullets are objects called "Shot" that stay put.
    explicit Shooter(float distance, const std::function<void(AdvancedEnemy&)>& configure = {}) {
        enemy = &a.enemy<AdvancedEnemy>("Shooter", {0, 0, distance}, [&](SceneObject& o, AdvancedEnemy& e) {
            auto& animator = o.addComponent<Animator>();
            animator.controller = a.assets().get<AnimatorController>("AdvancedEnemy");
            e.animator = &animator;
            gun = &addGun(a, o, markerTemplate("Shot"));
            e.gun = gun;
            e.shootingPoint = &o.transform().find("Muzzle")->object().transform();
            e.radius = 20;
            // The mask has one bit per layer; layer 9 gives 1 << 9 = 512.
            e.targetMask.value = 1u << playerLayer;
            // Runs last, so a test can override the settings above before the enemy becomes
            // active.
            if (configure) configure(e);
        });
    }
    // Both kinds of marker are counted because a shot may leave either. They stay where they are
    // made, so the count is the number of shots so far.
    int shots() { return countObjects(a, "Shot") + countObjects(a, "Own shot"); }
    bool is(const char* state) {
        const Animator& anim = *enemy->animator;
        return anim.getCurrentStateInfo(0).isName(state);
    }
};

TEST(AdvancedEnemy, WithinThreeMetresItPutsTheGunAwayAndBeyondItShoots) {
    struct Case {
        float distance;
        bool melee;
    };
    // 3 m itself still belongs to the fists and 3.05 m is just past the switch. All three
    // distances lie inside the 20 m radius, so the hero is seen in every case.
    for (const Case c : {Case{3.0f, true}, Case{3.05f, false}, Case{12, false}}) {
        SCOPED_TRACE(c.distance);
        Shooter s(c.distance);
        s.a.frames(2);
        EXPECT_TRUE(s.enemy->canSeePlayer);
        EXPECT_EQ(s.enemy->isInMeleeRange, c.melee);
        EXPECT_EQ(s.enemy->playerInRange, c.melee);
        EXPECT_EQ(s.gun->gunModel->activeSelf(), !c.melee);
        EXPECT_EQ(s.enemy->animator->getBool("Shooting"), !c.melee);
        EXPECT_EQ(s.enemy->animator->getBool("Fight"), c.melee);
        EXPECT_EQ(s.enemy->target.get(), &s.a.hero.transform());
    }
}

TEST(AdvancedEnemy, APunchEveryAttackDelayHurtsTheHeroOnlyWhenTheTwoMetreRayReachesIt) {
    // Both distances are within the 3 m of melee range, so the enemy punches in both; what differs
    // is whether the blow reaches.
    for (const float distance : {2.0f, 2.9f}) {
        SCOPED_TRACE(distance);
        Shooter s(distance);
        const float before = s.a.player.hp;
        int punches = 0;
        bool wasPunching = false;
        for (int frame = 0; frame < 190; ++frame) {  // the first punch at once, then 1.5 s apart
            s.a.frames(1);
            const bool punching = s.is("Punch");
            // Counts the frame in which the state is entered, so a punch that plays for many
            // frames counts once.
            punches += punching && !wasPunching;
            wasPunching = punching;
        }
        EXPECT_EQ(punches, 3);
        // The near side of the capsule is 2.0 - 0.4 = 1.6 m away in the first case and 2.9 - 0.4 =
        // 2.5 m in the second, beyond the 2 m ray.
        const int hits = distance <= 2.0f ? 3 : 0;  // the hero's capsule is 0.4 m round
        EXPECT_EQ(before - s.a.player.hp, hits * s.enemy->meleeDamage);
    }
}

TEST(AdvancedEnemy, APunchAtSomethingOnThePlayerLayerThatIsNotTheHeroHurtsNoOne) {
    Shooter s(2);
    // The hero ends up 42 m from the shooter, outside its 20 m radius, while the dummy stands 1.5
    // m in front of it, within reach of a punch.
    s.a.place(s.a.hero, {0, 0, -40});
    s.a.object("Dummy", {0, 0, 0.5f}, playerLayer, [](SceneObject& o) { CombatArena::body(o); });
    const float hp = s.a.player.hp;
    s.a.frames(120);
    EXPECT_EQ(s.enemy->target->object().name(), "Dummy");
    // Shows that the enemy really was fighting, so the unchanged health is not due to it standing
    // idle.
    EXPECT_TRUE(s.is("Fight") || s.is("Punch"));
    EXPECT_EQ(s.a.player.hp, hp);
}

TEST(AdvancedEnemy, ThirtyTwoShotsThenOneReloadAndItShootsAgain) {
    Shooter s(10);
    int reloads = 0;
    bool wasReloading = false;
    int frames = 0;
    // The limit of 1200 frames, or 20 s, ends the loop if the enemy stops shooting; the count
    // checked afterwards then fails.
    while (s.shots() < 40 && frames++ < 1200) {
        s.a.frames(1);
        reloads += s.enemy->isReloading && !wasReloading;
        wasReloading = s.enemy->isReloading;
        // Between the last shot of the clip and the start of the reload the clip must read empty.
        if (s.shots() == 32 && reloads == 0) {
            EXPECT_EQ(s.gun->bulletRemaining, 0);
        }
    }
    EXPECT_EQ(s.shots(), 40);
    EXPECT_EQ(reloads, 1);
    // The 40 shots are a full clip of 32 and 8 from the refilled one, which leaves 24.
    EXPECT_EQ(s.gun->bulletRemaining, 32 - 8);
}

TEST(AdvancedEnemy, EveryShotMakesOneBulletAndTakesItFromTheClip) {
    struct Case {
        const char* name;
        bool ownProjectile, gunBullet;
    };
    for (const Case c : {Case{"own projectile", true, false}, Case{"gun's bullet", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        Shooter s(10, [&](AdvancedEnemy& e) {
            if (c.ownProjectile) e.projectilePrefab = markerTemplate("Own shot");
        });
        // Taken away before the first frame runs, so no shot is fired with the gun's bullet.
        if (!c.gunBullet) s.gun->bullet.reset();
        s.a.frames(150);  // 1.5 s delay, then a shot every 0.2 s
        const int shots = s.shots();
        EXPECT_GE(shots, 5);
        EXPECT_EQ(s.gun->bulletRemaining, 32 - shots);
        // With both set, the enemy's own projectile is used and the gun's bullet is not, yet the
        // clip still loses one round per shot.
        EXPECT_EQ(countObjects(s.a, "Own shot"), c.ownProjectile ? shots : 0);
    }
}

TEST(AdvancedEnemy, AProjectileHitStunsForTwoSecondsEvenWhenItKills) {
    Shooter s(10);
    s.a.frames(120);
    s.enemy->TakeDamage(1, false);  // a punch or the beam staggers but never stuns
    EXPECT_FALSE(s.enemy->stunned);
    s.a.frames(60);

    s.enemy->TakeDamage(1, true);
    EXPECT_TRUE(s.enemy->stunned);
    const int shots = s.shots();
    s.a.frames(60);
    s.enemy->TakeDamage(1, true);  // a second hit neither restarts nor lengthens the stun
    // 60 + 58 = 118 frames after the first hit the 120 frames of the stun are not quite over, and
    // three more pass the end. Had the second hit restarted it, the stun would last until frame
    // 180.
    s.a.frames(58);
    EXPECT_TRUE(s.enemy->stunned);
    EXPECT_EQ(s.shots(), shots) << "no shots while stunned";
    s.a.frames(3);
    EXPECT_FALSE(s.enemy->stunned);

    int deaths = 0;
    s.enemy->OnDeath.addListener([&] { ++deaths; });
    // Two deadly hits without a frame between them must report one death.
    s.enemy->TakeDamage(1000, true);
    s.enemy->TakeDamage(1000, true);
    EXPECT_TRUE(s.enemy->isDead);
    EXPECT_TRUE(s.enemy->stunned);
    EXPECT_EQ(deaths, 1);
    // Longer than the 120 frames of the stun, so its end is shown not to bring the dead enemy out
    // of its death state.
    s.a.frames(200);
    EXPECT_TRUE(s.is("Die"));
}

}  // namespace
