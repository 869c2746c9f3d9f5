// The melee enemy on the shipped MeleeEnemy controller: pursuit over the navigation mesh, the vision scan,
// strikes while the hero is locked on, stagger, death and despawn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/CombatArena.h"
#include "platform/navigation/NavFixture.h"

using namespace test;
using game::MeleeEnemy;

namespace {

// Looks at the next state too, because during a blend into the punch the animator still reports
// the old state as the current one.
bool punching(const MeleeEnemy& m) {
    const Animator& a = *m.animator;
    return a.getCurrentStateInfo(0).isName("Punch") || a.getNextStateInfo(0).isName("Punch");
}

NavMeshAgent& agentOf(MeleeEnemy& m) { return *m.getComponent<NavMeshAgent>(); }

// An enemy that knows no one until its vision scan finds the hero.
auto unaware(float visionRange) {
    // The range is captured by value, as the lambda is called after this function has returned. It
    // runs while the enemy is still switched off, so start-up already sees both settings.
    return [visionRange](MeleeEnemy& e) {
        e.iKnowPlayer = false;
        e.visionRange = visionRange;
    };
}

TEST(MeleeEnemy, WalksToTheHeroOverTheNavigationMeshAndHaltsBeforeIt) {
    CombatArena a;
    MeleeEnemy& m = a.meleeEnemy("Goon", {3, 0, 12});
    // An enemy that knows the hero has its target as soon as it is switched on, before a frame has
    // run.
    EXPECT_EQ(m.target.get(), &a.hero.transform());
    ASSERT_EQ(m.myslef, m.getComponent<game::Enem>());

    // Measured on the ground plane. The start is about 12.4 m away, so some 10.4 m are walked
    // until the distance falls below 2 m.
    const int frames = a.runUntil([&] { return flatDistance(m.transform().position(), {0, 0, 0}) < 2; }, 600);
    ASSERT_GT(frames, 0);
    EXPECT_GT(frames, 120);  // about 12 m at 3.5 m/s
    EXPECT_EQ(m.myslef->target.get(), &a.hero.transform());
    // It brakes from walking speed within its stopping distance, and stays outside the hero.
    a.frames(60);
    const Vec3 halted = m.transform().position();
    a.frames(60);
    EXPECT_LT(glm::distance(m.transform().position(), halted), 0.01f);
    // Two capsules of 0.4 m radius touch at 0.8 m; 0.7 leaves a little tolerance.
    EXPECT_GT(flatDistance(halted, {0, 0, 0}), 0.7f);
    EXPECT_NEAR(halted.y, 0, 0.05f);
}

TEST(MeleeEnemy, TheVisionScanEveryTenFramesPicksTheHeroWithinItsRange) {
    CombatArena a;
    // 20 m from the enemy, well outside its vision range of 6 m.
    a.place(a.hero, {0, 0, -15});
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 5}, unaware(6));
    a.frames(20);
    EXPECT_FALSE(m.target);
    EXPECT_TRUE(agentOf(m).isStopped());

    a.place(a.hero, {0, 0, 0});
    // Eleven frames contain a scan wherever the count of ten stands, and the check after it proves
    // that the target was taken in a scan frame.
    ASSERT_GT(a.runUntil([&] { return bool(m.target); }, 11), 0);
    EXPECT_EQ(a.time().frameCount % 10, 0);
    EXPECT_EQ(m.target.get(), &a.hero.transform());
    // The agent is released in the frame after the target was found, not in the scan itself.
    a.frames(1);
    EXPECT_FALSE(agentOf(m).isStopped());

    a.place(a.hero, {0, 0, -19});
    ASSERT_GT(a.runUntil([&] { return !m.target; }, 11), 0);
    EXPECT_EQ(a.time().frameCount % 10, 0);
    EXPECT_TRUE(agentOf(m).isStopped());
}

TEST(MeleeEnemy, AStaggeredEnemyKeepsTargetAndCourseWhenItsScanFindsTheHero) {
    CombatArena a;
    a.place(a.hero, {0, 0, -15});
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 5}, unaware(6));
    a.frames(20);
    // Set by hand instead of through a hit, so no stagger animation runs that could end it during
    // the test.
    m.isStaggered = true;
    a.place(a.hero, {0, 0, 0});
    // Three scans pass with the hero 5 m away, and none of them may give the enemy a target or set
    // it walking.
    a.frames(30);
    EXPECT_FALSE(m.target);
    EXPECT_TRUE(agentOf(m).isStopped());

    m.isStaggered = false;
    a.frames(11);
    EXPECT_EQ(m.target.get(), &a.hero.transform());
}

TEST(MeleeEnemy, FightingFollowsTheLockOnAndTheCloseCheckEveryThirtyFrames) {
    CombatArena a;
    a.fight.radius = 0;  // the hero locks on only when the test says so
    // With a vision range of 0 the scan finds no one, so the target can come only from the
    // lock-on.
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 4}, unaware(0));
    Animator& animator = *m.animator;
    a.frames(2);
    m.SetTarget(&a.hero.transform());
    EXPECT_TRUE(animator.getBool("fighting"));
    EXPECT_EQ(m.target.get(), &a.hero.transform());  // an unaware enemy takes the hero as its target
    ASSERT_GT(a.runUntil([&] { return !animator.getBool("fighting"); }, 31), 0);
    EXPECT_EQ(a.time().frameCount % 30, 1);  // the hero is 4 m away

    // The hero is now 1.5 m away, close enough for the next check to bring the fight stance back
    // without a lock-on.
    a.place(a.hero, {0, 0, 2.5f});
    ASSERT_GT(a.runUntil([&] { return animator.getBool("fighting"); }, 31), 0);
    EXPECT_EQ(a.time().frameCount % 30, 1);
    m.SetTarget(nullptr);
    EXPECT_FALSE(animator.getBool("fighting"));
}

TEST(MeleeEnemy, StrikesTheLockedOnHeroEveryAttackDelayWhilePlayerInRange) {
    CombatArena a;
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 1.8f}, [](MeleeEnemy& e) { e.playerInRange = true; });
    std::vector<int> strikes;  // frames at which the strike timer fired
    std::vector<int> blows;    // frames at which the hero lost health
    float next = m.nextAttackEvent;
    float hp = a.player.hp;
    for (int frame = 0; frame < 400; ++frame) {
        a.frames(1);
        // The time of the next attack moves when the timer fires, which shows a strike even if it
        // does no damage.
        if (m.nextAttackEvent != next) strikes.push_back(frame);
        if (a.player.hp != hp) blows.push_back(frame);
        // Health either stays the same or drops by exactly 2, so a blow that counted twice in a
        // frame would be caught.
        EXPECT_FLOAT_EQ(hp - a.player.hp, a.player.hp == hp ? 0 : 2);
        next = m.nextAttackEvent;
        hp = a.player.hp;
    }
    ASSERT_EQ(m.target.get(), &a.hero.transform());
    ASSERT_EQ(strikes.size(), 5u);
    // The attack delay of 1.5 s is 90 frames, give or take one for rounding.
    for (std::size_t i = 1; i < strikes.size(); ++i) EXPECT_NEAR(strikes[i] - strikes[i - 1], 90, 1);
    // Each blow lands as its attack state ends; the first waited for the fight stance to be reached.
    ASSERT_EQ(blows.size(), 4u);
    // Starts at the third blow, because the gap between the first two is shortened by the late
    // first one.
    for (std::size_t i = 2; i < blows.size(); ++i) EXPECT_NEAR(blows[i] - blows[i - 1], 90, 1);
}

TEST(MeleeEnemy, WithoutPlayerInRangeItNeverStrikesAndTheFirstStrikeComesAttackDelayAfter) {
    CombatArena a;
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 1.8f});
    a.frames(300);
    EXPECT_FLOAT_EQ(a.player.hp, 100);
    // While the hero is not marked as in range the timer keeps being moved ahead of the present. A
    // strike therefore cannot be saved up, and the first comes a full 90 frames after the mark is
    // set.
    EXPECT_GT(m.nextAttackEvent, a.time().time);

    m.playerInRange = true;
    const int frames = a.runUntil([&] { return punching(m); }, 200);
    EXPECT_NEAR(frames, 90, 2);
}

TEST(MeleeEnemy, AHitDuringAStrikeCancelsItsDamageAndTheNextStateEndsTheStagger) {
    CombatArena a;
    MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 1.8f}, [](MeleeEnemy& e) { e.playerInRange = true; });
    ASSERT_GT(a.runUntil([&] { return punching(m); }), 0);
    // Ten frames into the punch the blow has not landed yet, so the hit comes in time to cancel
    // it.
    a.frames(10);
    m.TakeDamage(1, false);
    EXPECT_TRUE(m.isStaggered);
    EXPECT_EQ(m.HP, 99);
    const int frames = a.runUntil([&] { return !m.isStaggered; }, 120);
    EXPECT_GT(frames, 20);  // the stagger state plays before the enemy fights on
    EXPECT_FLOAT_EQ(a.player.hp, 100);
    EXPECT_FALSE(punching(m));
    // Fighting on, it strikes again.
    ASSERT_GT(a.runUntil([&] { return a.player.hp < 100; }, 200), 0);
}

TEST(MeleeEnemy, DeathReportsOnceAndTheBodyIsSwitchedOffFourSecondsLater) {
    for (bool shouldDespawn : {true, false}) {
        CombatArena a;
        MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 8}, [&](MeleeEnemy& e) {
            e.HP = 10;
            e.shouldDespawn = shouldDespawn;
        });
        int deaths = 0;
        m.OnDeath.addListener([&] { ++deaths; });
        a.frames(30);
        // Health of exactly 0 already counts as dead.
        m.TakeDamage(10, false);  // exactly to 0
        EXPECT_TRUE(m.isDead);
        EXPECT_EQ(deaths, 1);
        EXPECT_FALSE(m.col->enabled());
        EXPECT_TRUE(m.rb->isKinematic());
        EXPECT_TRUE(agentOf(m).isStopped());
        m.TakeDamage(5, false);  // say through a second collider
        EXPECT_EQ(deaths, 1);

        a.frames(60);  // it brakes to a halt
        const Vec3 fell = m.transform().position();
        // 60 + 175 = 235 frames after death the body is still there; ten more pass the 240 frames
        // of the 4 s delay.
        a.frames(175);
        EXPECT_TRUE(m.object().activeSelf());
        EXPECT_LT(glm::distance(m.transform().position(), fell), 0.01f);
        EXPECT_TRUE(m.animator->getCurrentStateInfo(0).isName("Die"));
        a.frames(10);
        EXPECT_EQ(m.object().activeSelf(), !shouldDespawn) << shouldDespawn;
        // More time passes to show that neither the lying body nor the switched-off one reports
        // its death again.
        a.frames(300);
        EXPECT_EQ(deaths, 1);
    }
}

TEST(MeleeEnemy, TheStrikeRayHurtsOnlyAPlayerOnThePlayerLayer) {
    // The decoy lies on the player layer between enemy and hero but carries no Player. The ray
    // ends at it, so the hero behind keeps 100; without it the blow takes 2 and leaves 98.
    for (bool decoy : {false, true}) {
        CombatArena a;
        a.fight.radius = 0;
        MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 3}, unaware(0));
        if (decoy)
            a.object("Decoy", {0, 1.2f, 1.5f}, playerLayer, [](SceneObject& o) { o.addComponent<BoxCollider>(); });
        a.frames(2);
        // Called directly, so the ray is tested without waiting for an animation to trigger it.
        m.ApplyDamageToPlayer();
        EXPECT_FLOAT_EQ(a.player.hp, decoy ? 100 : 98) << decoy;
    }
}

TEST(MeleeEnemy, TurnsTowardsItsTargetWithoutOvershootingAndNotAtAllToOneStraightAbove) {
    struct Case {
        const char* name;
        Vec3 hero;
        Vec3 facing;
    };
    // The enemy stands at (0, 0, 4) facing -Z. The first hero position asks for a quarter turn to
    // +X; the second has no horizontal direction at all, and normalising that would give NaN, so
    // the facing must stay as it was.
    const Case cases[] = {
        {"to the right", {4, 0, 4}, {1, 0, 0}},
        {"straight above", {0, 5, 4}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        CombatArena a;
        a.fight.radius = 0;
        MeleeEnemy& m = a.meleeEnemy("Goon", {0, 0, 4});
        m.myslef = nullptr;  // standing still
        a.place(a.hero, c.hero);
        a.runFrames(1, 0.3f);  // a long frame: ten times its length is more than the whole turn
        m.OnUpdate();
        const Vec3 forward = m.transform().forward();
        EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z)) << c.name;
        EXPECT_LT(glm::distance(forward, c.facing), 1e-3f) << c.name;
    }
}

}  // namespace

namespace {

// The names the templates and scenes use reach the fields, and the bound operations exist.
TEST(MeleeEnemy, SceneDataReachesTheMeleeComponents) {
    GameEngine e;
    // The systems are added before the scene is loaded, so they are there when its components come
    // to life.
    e.addSystem<PhysicsWorld>();
    e.addSystem<AnimatorSystem>(e);
    e.scenes().loadFileNow(dataDir() / "enemies" / "MeleeScene.json");
    SceneObject& hero = *e.find("Hero");
    SceneObject& goon = *e.find("Goon");
    auto& fight = *hero.getComponent<game::FightBehaviour>();
    EXPECT_FLOAT_EQ(fight.radius, 4);
    EXPECT_EQ(fight.targetMask.value, 1u << enemyLayer);
    EXPECT_EQ(fight.mid.get(), &e.find("Hero/Mid")->transform());
    EXPECT_FLOAT_EQ(fight.attackCD, 0.5f);

    auto& m = *goon.getComponent<MeleeEnemy>();
    EXPECT_EQ(m.animator.get(), goon.getComponent<Animator>());
    // Health, damage, range flag, attack delay and awareness differ in the scene from what a plain
    // enemy has in the tests above (100, 2, false, 1.5 s and aware). A field whose name did not
    // match would keep its default and fail here.
    EXPECT_EQ(m.HP, 30);
    EXPECT_EQ(m.Damage, 4);
    EXPECT_TRUE(m.playerInRange);
    EXPECT_FLOAT_EQ(m.attackDelay, 2);
    EXPECT_EQ(m.mid.get(), &e.find("Goon/Mid")->transform());
    EXPECT_EQ(m.playerMask.value, 1u << playerLayer);
    EXPECT_FALSE(m.iKnowPlayer);
    EXPECT_EQ(m.rb.get(), goon.getComponent<Rigidbody>());
    EXPECT_EQ(m.col.get(), goon.getComponent<CapsuleCollider>());
    EXPECT_FLOAT_EQ(m.visionRange, 7);
    EXPECT_FLOAT_EQ(m.attackrange, 3);
    EXPECT_FALSE(m.shouldDespawn);
    auto& mover = *goon.getComponent<game::Enem>();
    EXPECT_EQ(m.myslef, &mover);
    EXPECT_EQ(mover.me.get(), goon.getComponent<NavMeshAgent>());
    EXPECT_EQ(mover.target.get(), &hero.transform());

    // 30 is the health read from the scene, so this hit kills exactly and fires the operation the
    // scene bound to the death, which raises the hero's cooldown from the 0.5 checked above.
    m.TakeDamage(30, false);
    EXPECT_FLOAT_EQ(fight.attackCD, 0.9f);  // through the death hook
}

}  // namespace
