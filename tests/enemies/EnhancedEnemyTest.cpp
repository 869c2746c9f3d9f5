// The state-machine gunman on the shipped EnhancedEnemy controller: its transitions at 20, 8 and 1 m, the
// freeze while staggered, its clip and reload, and a log that says only when the state changes.
#include <gtest/gtest.h>

#include "enemies/EnhancedEnemy.h"
#include "enemies/ShooterRig.h"

using namespace test;
using game::EnhancedEnemy;
using game::State;

namespace {

// Places an EnhancedEnemy 5 m in front of the hero with animator, navigation agent and gun. The
// tests move the hero to a chosen distance, sometimes force a state, run frames and then compare
// the machine's current state with the enemy's own state objects.
struct Gunman {
    CombatArena a;
    EnhancedEnemy* enemy = nullptr;
    game::Gun* gun = nullptr;

    Gunman() {
        enemy = &a.enemy<EnhancedEnemy>("Gunman", {0, 0, 5}, [&](SceneObject& o, EnhancedEnemy& e) {
            auto& animator = o.addComponent<Animator>();
            animator.controller = a.assets().get<AnimatorController>("EnhancedEnemy");
            // Lets the animation clips move the object, which the walk towards the hero depends
            // on.
            animator.applyRootMotion = true;
            e.animator = &animator;
            auto& agent = o.addComponent<NavMeshAgent>();
            agent.speed = 1.3f;
            agent.radius = 0.4f;
            e.agent = &agent;
            gun = &addGun(a, o, markerTemplate("Shot"));
            e.gun = gun;
        });
    }
    // The hero `d` metres in front of the gunman (along -Z).
    void heroAt(float d) { a.place(a.hero, enemy->transform().position() - Vec3(0, 0, d)); }
    // Compares addresses, since the states are objects held by the enemy itself; "none" covers a
    // machine that has no state yet.
    const char* state() const {
        const State* s = enemy->stateMachine.currentState;
        if (s == &enemy->idleState) return "idle";
        if (s == &enemy->chaseState) return "chase";
        if (s == &enemy->shootState) return "shooting";
        return "none";
    }
};

TEST(EnhancedEnemy, EachStateTakesItsNextStateFromTheDistanceAtTheThresholds) {
    struct Case {
        const char* from;
        float distance;
        const char* to;
    };
    // The limits of 20 m and 8 m belong to the nearer side: at 20 idle starts to chase, at 8 chase
    // starts to shoot. Idle at 8 m or less stays idle. Shooting does not go straight to idle: even
    // at 25 m it first becomes chase.
    const Case cases[] = {
        {"idle", 20, "chase"},      {"idle", 20.05f, "idle"},      {"idle", 8.05f, "chase"},
        {"idle", 8, "idle"},        {"idle", 0.5f, "idle"},        {"chase", 15, "chase"},
        {"chase", 20.05f, "idle"},  {"chase", 8, "shooting"},      {"chase", 1.05f, "shooting"},
        {"chase", 1, "idle"},       {"shooting", 8, "shooting"},   {"shooting", 8.05f, "chase"},
        {"shooting", 1, "shooting"}, {"shooting", 0.5f, "shooting"}, {"shooting", 25, "chase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " at " + std::to_string(c.distance));
        Gunman g;
        // Start-up has to be over before a state is forced, or it could replace that state.
        g.a.frames(1);
        // The casts bring the different state types to their common base, which the conditional
        // expression needs.
        State* from = std::string(c.from) == "chase" ? static_cast<State*>(&g.enemy->chaseState)
                      : std::string(c.from) == "shooting" ? static_cast<State*>(&g.enemy->shootState)
                                                          : &g.enemy->idleState;
        g.enemy->stateMachine.ChangeState(from);
        g.heroAt(c.distance);
        // Exactly one frame, because a second could take another transition: shooting at 25 m
        // becomes chase, and chase at that distance becomes idle.
        g.a.frames(1);
        EXPECT_STREQ(g.state(), c.to);
    }
}

TEST(EnhancedEnemy, ChasesByRootMotionAndShootsOnceTheHeroIsInRange) {
    Gunman g;
    // From 12 m the enemy has 12 - 8 = 4 m to walk before it may shoot.
    g.heroAt(12);
    const Vec3 start = g.enemy->transform().position();
    ASSERT_NE(g.a.runUntil([&] { return std::string(g.state()) == "shooting"; }, 600), -1);
    EXPECT_NEAR(glm::distance(g.enemy->transform().position(), start), 4, 0.4f) << "walked to 8 m from the hero";
    EXPECT_GT(g.enemy->animator->getFloat("velocity"), 0.5f);
    // One second of delay, then a shot every 0.2 s.
    g.a.frames(55);
    EXPECT_EQ(countObjects(g.a, "Shot"), 0);
    // 55 + 65 frames are 2 s. After the 1 s delay there is time for about five shots, of which
    // four are asked for to leave room for rounding.
    g.a.frames(65);
    EXPECT_GE(countObjects(g.a, "Shot"), 4);
}

TEST(EnhancedEnemy, AStaggerFreezesTheStateMachineUntilItEnds) {
    Gunman g;
    g.a.frames(2);
    g.enemy->TakeDamage(1, false);
    // At 12 m an idle enemy would start to chase in the next frame, so staying idle for five
    // frames is the work of the stagger.
    g.heroAt(12);
    g.a.frames(5);
    EXPECT_STREQ(g.state(), "idle");
    ASSERT_NE(g.a.runUntil([&] { return !g.enemy->isStaggered; }, 120), -1);
    g.a.frames(1);
    EXPECT_STREQ(g.state(), "chase");
}

TEST(EnhancedEnemy, AnEmptyClipReloadsOnceAndTheReloadStateRefillsIt) {
    Gunman g;
    g.gun->clipSize = 4;
    g.a.frames(1);
    g.enemy->stateMachine.ChangeState(&g.enemy->shootState);
    g.heroAt(5);
    int reloads = 0;
    bool was = false;
    for (int frame = 0; frame < 400; ++frame) {
        g.a.frames(1);
        reloads += g.enemy->isReloading && !was;
        was = g.enemy->isReloading;
    }
    EXPECT_GE(countObjects(g.a, "Shot"), 8) << "shooting resumed after the reload";
    EXPECT_GE(reloads, 1);
    // A reload needs four shots before it, so 8 shots allow two at most. More would mean that one
    // empty clip had started several reloads.
    EXPECT_LE(reloads, countObjects(g.a, "Shot") / 4);
}

TEST(EnhancedEnemy, OnlyAChangeOfStateIsLogged) {
    Gunman g;
    g.heroAt(30);
    g.a.frames(120);
    // Inside the 20 m at which it gives chase, and far enough from 8 m that one second of walking
    // does not bring on a third state.
    g.heroAt(12);
    g.a.frames(60);
    EXPECT_EQ(g.a.log().count("entering idle"), 1u);
    EXPECT_EQ(g.a.log().count("entering chase"), 1u);
    // The line for entering the state contains the word itself, so one match means there is no
    // other.
    EXPECT_EQ(g.a.log().count("idle"), 1u) << "no line for every frame";
}

TEST(EnhancedEnemy, DeathReportsOnceAndLeavesTheBodyWhereItFell) {
    Gunman g;
    g.a.frames(2);
    int deaths = 0;
    g.enemy->OnDeath.addListener([&] { ++deaths; });
    g.enemy->TakeDamage(100, true);
    g.enemy->TakeDamage(100, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(g.enemy->object().getComponent<CapsuleCollider>()->enabled());
    // Five seconds, longer than the four after which a melee enemy's body is switched off; this
    // one stays.
    g.a.frames(300);
    EXPECT_TRUE(g.enemy->object().activeSelf());
    EXPECT_TRUE(g.enemy->animator->getCurrentStateInfo(0).isName("Die"));
}

}  // namespace
