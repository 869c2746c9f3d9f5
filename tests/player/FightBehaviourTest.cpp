// The hero's melee on the shipped Hero controller: the target scan, the three-step combo with its cooldowns
// and resets, and fight mode with the lock-on camera.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/CombatArena.h"

using namespace test;

namespace {

// An enemy that notes what the hero does to it.
struct Dummy : game::Enemy {
    std::vector<int> hits;
    int fightSteps = 0;
    int targetCalls = 0;
    void TakeDamage(int amount, bool isProjectile) override {
        hits.push_back(amount);
        EXPECT_FALSE(isProjectile);
        Enemy::TakeDamage(amount, isProjectile);
    }
    void OnUpdate() override { ++fightSteps; }
    void SetTarget(Transform* t) override {
        ++targetCalls;
        Enemy::SetTarget(t);
    }
};

// A hit effect whose copies write "Spark.awake" to the probe journal.
AssetRef<Template> spark() {
    const json document = {{"name", "Spark"}, {"components", json::array({{{"type", "Probe"}}})}};
    return {"Spark", std::make_shared<Template>(Template{"Spark", "Spark.json", document})};
}

int sparks() { return static_cast<int>(std::count(Probe::journal().begin(), Probe::journal().end(), "Spark.awake")); }

// The state the hero's base layer shows or fades to.
bool showing(const Animator& a, const char* state) {
    return a.isInTransition(0) ? a.getNextStateInfo(0).isName(state) : a.getCurrentStateInfo(0).isName(state);
}

// The arena with one enemy 1.5 m in front of the hero, already scanned as the target.
struct Duel : CombatArena {
    Dummy& dummy = enemy<Dummy>("Goon", {0, 0, 1.5f});
    Duel() {
        fight.particle = spark();
        frames(7);
    }
    // Punches as soon as the cooldown allows.
    void strike() {
        if (fight.isAttacking) {
            ASSERT_NE(runUntil([&] { return !fight.isAttacking; }), -1);
        }
        punch();
    }
};

TEST(FightBehaviour, ScansEveryTenthOfASecondAndDrivesTheTargetsFightStep) {
    CombatArena a;
    Dummy& d = a.enemy<Dummy>("Goon", {0, 0, 2});
    a.frames(5);
    EXPECT_FALSE(a.fight.currentTarget);
    EXPECT_EQ(d.fightSteps, 0);
    a.frames(2);
    EXPECT_EQ(a.fight.currentTarget.get(), &d.transform());
    EXPECT_EQ(a.fight.enemyTarget.get(), &d);
    EXPECT_EQ(d.target.get(), &a.hero.transform());

    // Every scan hands the hero over again; every frame runs the enemy's fight step.
    int calls = d.targetCalls;
    int steps = d.fightSteps;
    a.frames(60);
    EXPECT_NEAR(d.targetCalls - calls, 10, 1);
    EXPECT_EQ(d.fightSteps - steps, 60);

    // Out of the radius: the next scan lets go and the fight step stops; the enemy reference stays.
    a.place(d, {0, 0, 5});
    a.frames(7);
    EXPECT_FALSE(a.fight.currentTarget);
    EXPECT_EQ(a.fight.enemyTarget.get(), &d);
    steps = d.fightSteps;
    a.frames(30);
    EXPECT_EQ(d.fightSteps, steps);
}

TEST(FightBehaviour, TheFirstColliderTheQueryListsIsTheTargetEnemyOrNot) {
    CombatArena a;
    SceneObject& crate = a.object("Crate", {1, 0.5f, 0}, enemyLayer, [](SceneObject& o) { o.addComponent<BoxCollider>(); });
    Dummy& d = a.enemy<Dummy>("Goon", {-1, 0, 1});
    a.frames(7);
    EXPECT_EQ(a.fight.currentTarget.get(), &crate.transform());
    EXPECT_FALSE(a.fight.enemyTarget);
    a.frames(30);
    EXPECT_EQ(d.fightSteps, 0);
    EXPECT_EQ(d.targetCalls, 0);

    crate.setActive(false);
    a.frames(7);
    EXPECT_EQ(a.fight.currentTarget.get(), &d.transform());
    EXPECT_GT(d.fightSteps, 0);
}

TEST(FightBehaviour, ThreeStrikesOnAnEnemyInFrontDeal10_15And5WithTwoHitEffects) {
    Duel a;
    ASSERT_EQ(a.fight.currentTarget.get(), &a.dummy.transform());
    ASSERT_EQ(a.player.damage, 5);
    const int sounds = a.sound->started();
    const char* states[] = {"AttackA", "AttackB", "AttackC"};
    for (const char* state : states) {
        a.strike();
        EXPECT_TRUE(showing(a.heroAnimator, state)) << state;
    }
    EXPECT_EQ(a.dummy.hits, (std::vector<int>{10, 15, 5}));
    EXPECT_EQ(a.dummy.HP, 70);
    EXPECT_EQ(a.sound->started() - sounds, 3);
    ASSERT_NE(a.sound->find("punch"), nullptr);
    EXPECT_EQ(sparks(), 2);
    // At the front of the enemy's capsule, where the strike met it.
    EXPECT_LT(glm::distance(a.find("Spark")->transform().position(), Vec3(0, 1.2f, 1.1f)), 0.01f);
    EXPECT_EQ(a.fight.currentCombo, 0);
}

TEST(FightBehaviour, EachStrikesCooldownIsTheOneSetBeforeItAndPressesWithinItAreDropped) {
    Duel a;
    a.punch();
    ASSERT_TRUE(a.fight.isAttacking);
    EXPECT_FLOAT_EQ(a.fight.attackCD, 0.3f);  // the first attack state's hook, for the strike after it

    a.frames(10);
    const int sounds = a.sound->started();
    a.punch();  // within the cooldown
    EXPECT_EQ(a.fight.currentCombo, 1);
    EXPECT_EQ(a.sound->started(), sounds);
    EXPECT_EQ(a.dummy.hits.size(), 1u);

    // The first strike waits the initial 0.4 s, the second the 0.3 s the first attack state set.
    EXPECT_NEAR(11 + a.runUntil([&] { return !a.fight.isAttacking; }), 24, 1);
    a.punch();
    EXPECT_NEAR(1 + a.runUntil([&] { return !a.fight.isAttacking; }), 18, 1);
    EXPECT_EQ(a.dummy.hits, (std::vector<int>{10, 15}));

    a.fight.SetAttackCD(0.8f);
    EXPECT_FLOAT_EQ(a.fight.attackCD, 0.8f);
}

TEST(FightBehaviour, TheComboStartsAgainFromTheFirstStrike) {
    struct Case {
        const char* name;
        std::function<void(Duel&)> between;
    };
    const Case cases[] = {
        {"reset within the cooldown", [](Duel& a) {
             a.fight.ResetCombo();
             a.frames(1);  // the key comes up
         }},
        {"back at rest", [](Duel& a) {
             ASSERT_NE(a.runUntil([&] { return showing(a.heroAnimator, "Locomotion"); }), -1);
             EXPECT_FALSE(a.fight.isAttacking);
         }},
    };
    for (const Case& c : cases) {
        Duel a;
        a.punch();
        c.between(a);
        EXPECT_EQ(a.fight.currentCombo, 0) << c.name;
        a.punch();
        EXPECT_TRUE(showing(a.heroAnimator, "AttackA")) << c.name;
        EXPECT_EQ(a.dummy.hits, (std::vector<int>{10, 10})) << c.name;
    }
}

TEST(FightBehaviour, StrikesWithoutATargetOrWithoutAnEnemyInTheirWayOnlyAnimateAndSound) {
    struct Case {
        const char* name;
        std::function<void(Duel&)> setUp;
    };
    const Case cases[] = {
        {"no target", [](Duel& a) {
             a.fight.radius = 0.5f;
             a.frames(7);
             ASSERT_FALSE(a.fight.currentTarget);
         }},
        {"a crate in the way", [](Duel& a) {
             a.object("Crate", {0, 1.2f, 0.8f}, 0, [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({1, 1, 0.2f}); });
             a.frames(1);
             ASSERT_TRUE(a.fight.currentTarget);
         }},
    };
    for (const Case& c : cases) {
        Duel a;
        c.setUp(a);
        const int sounds = a.sound->started();
        a.punch();
        EXPECT_TRUE(showing(a.heroAnimator, "AttackA")) << c.name;
        EXPECT_EQ(a.fight.currentCombo, 1) << c.name;
        EXPECT_EQ(a.sound->started() - sounds, 1) << c.name;
        EXPECT_TRUE(a.dummy.hits.empty()) << c.name;
        EXPECT_EQ(sparks(), 0) << c.name;
    }
}

TEST(FightBehaviour, FightModeLocksTheCameraOnUntilTheCheckFindsNoTarget) {
    Duel a;
    game::CameraManager& cameras = a.cameraRig();
    a.fight.A(true);
    EXPECT_TRUE(a.fight.fighting);
    EXPECT_TRUE(a.fight.isLockingOnTarget);
    EXPECT_TRUE(a.manager.IsCurrentBehaviour(a.fight.behaviourCode));
    EXPECT_TRUE(cameras.lockOnCamera->enabled());
    EXPECT_FALSE(cameras.FreeLook->enabled());

    // While fighting, the walking behaviour's physics step does not run, and the hero comes to a stand.
    a.heroAnimator.setFloat("Speed", 1);
    a.frames(1);
    int walking = a.walker.steps;
    a.frames(60);
    EXPECT_TRUE(a.fight.fighting);
    EXPECT_EQ(a.walker.steps, walking);
    EXPECT_NEAR(a.heroAnimator.getFloat("Speed"), 0, 0.01f);

    // The enemy leaves: a scan lets go within 0.1 s, a check leaves fight mode within 0.2 s more.
    a.place(a.dummy, {0, 0, 10});
    const int frames = a.runUntil([&] { return !a.fight.fighting; }, 30);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 19);
    EXPECT_FALSE(a.fight.isLockingOnTarget);
    EXPECT_TRUE(a.manager.IsCurrentBehaviour(a.walker.behaviourCode));
    EXPECT_FALSE(cameras.lockOnCamera->enabled());
    EXPECT_TRUE(cameras.FreeLook->enabled());
    walking = a.walker.steps;
    a.frames(5);
    EXPECT_GT(a.walker.steps, walking);
}

TEST(FightBehaviour, FightModeWithoutATargetStaysOffAndLeavesNoCheckBehind) {
    CombatArena a;
    game::CameraManager& cameras = a.cameraRig();
    a.frames(1);
    for (int i = 0; i < 3; ++i) a.fight.A(true);
    EXPECT_FALSE(a.fight.fighting);
    EXPECT_TRUE(a.manager.IsCurrentBehaviour(a.walker.behaviourCode));
    EXPECT_TRUE(cameras.FreeLook->enabled());
    EXPECT_FALSE(cameras.lockOnCamera->enabled());

    // A jump takes the temporary lock and an aim switches the free look off: no leftover check undoes them.
    a.manager.LockTempBehaviour(a.walker.behaviourCode);
    cameras.AimState(true);
    a.frames(30);
    EXPECT_EQ(a.manager.behaviourLocked, a.walker.behaviourCode);
    EXPECT_FALSE(cameras.FreeLook->enabled());
}

TEST(FightBehaviour, FightModeAcceptsOnlyTheDefaultBehavioursLock) {
    struct Case {
        const char* name;
        std::function<void(Duel&)> setUp;
        bool switchesOn;
    };
    const Case cases[] = {
        {"another behaviour holds the lock", [](Duel& a) { a.manager.LockTempBehaviour(a.walker.behaviourCode + 1); }, false},
        {"another behaviour overrides", [](Duel& a) { a.manager.OverrideWithBehaviour(&a.walker); }, false},
        {"the default behaviour holds the lock", [](Duel& a) { a.manager.LockTempBehaviour(a.walker.behaviourCode); }, true},
    };
    for (const Case& c : cases) {
        Duel a;
        game::CameraManager& cameras = a.cameraRig();
        c.setUp(a);
        a.fight.A(true);
        EXPECT_EQ(a.fight.fighting, c.switchesOn) << c.name;
        EXPECT_EQ(cameras.lockOnCamera->enabled(), c.switchesOn) << c.name;
        if (c.switchesOn) {
            EXPECT_EQ(a.manager.behaviourLocked, 0) << c.name;
        }
    }
}

TEST(FightBehaviour, DisablingStopsTheScanAndEnablingStartsOneAgain) {
    Duel a;
    a.fight.setEnabled(false);
    a.place(a.dummy, {0, 0, 10});
    a.frames(30);
    EXPECT_EQ(a.fight.currentTarget.get(), &a.dummy.transform());

    a.fight.setEnabled(true);
    a.place(a.dummy, {0, 0, 2});
    a.frames(7);
    const int calls = a.dummy.targetCalls;
    a.frames(60);
    EXPECT_NEAR(a.dummy.targetCalls - calls, 10, 1);
}

}  // namespace
