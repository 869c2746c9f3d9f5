// Whole runs of the shipped Sandbox: the hero's movement, aiming, beam, strikes and fireball, and the melee enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "interaction/Fire.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Ui.h"
#include "player/FightBehaviour.h"
#include "player/MotionBehaviour.h"
#include "player/Projectile.h"
#include "scenes/SandboxScene.h"

using namespace test;
using namespace game;

namespace {

// Each case measures how far the hero gets in 2 s from the same start. The z bounds check the
// pace, while the x and y bounds check that he neither drifts sideways nor leaves the ground.
TEST_F(SandboxScene, HoldingForwardWalksByRootMotionAndSprintingRunsFurther) {
    isolate(-1);
    struct Case {
        const char* name;
        bool sprint;
        float minDistance, maxDistance;  // 2 s at 1.5 m/s walking, 5.5 m/s running, less the speed-up
    };
    // Full speed for the whole 2 s would cover 3 m walking and 11 m running, so the upper bounds
    // leave 0.1 m of slack and the lower ones allow for getting up to speed.
    const Case cases[] = {{"walk", false, 2.2f, 3.1f}, {"run", true, 7.0f, 11.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeHero({0, 0, -22});
        // The start position is read only after this pause, so settling after the placement
        // doesn't count as walking.
        seconds(0.5f);
        const Vec3 from = heroPosition();
        if (c.sprint) controls->press(KeyCode::LeftShift);
        controls->setAxis(Axis::Vertical, 1);
        seconds(2);
        const Vec3 moved = heroPosition() - from;
        controls->setAxis(Axis::Vertical, 0);
        controls->release(KeyCode::LeftShift);
        seconds(1);  // comes to a halt
        EXPECT_GT(moved.z, c.minDistance);
        EXPECT_LT(moved.z, c.maxDistance);
        EXPECT_LT(std::abs(moved.x), 0.2f);
        EXPECT_NEAR(moved.y, 0, 0.05f);
    }
}

TEST_F(SandboxScene, SpaceWhileWalkingJumpsToTheJumpHeight) {
    isolate(-1);
    const float ground = heroPosition().y;
    controls->setAxis(Axis::Vertical, 1);
    seconds(1);
    tap(KeyCode::Space);
    float highest = ground;
    // The peak falls somewhere within these steps, so each one is sampled. The loop also has to
    // outlast the fall, because the height is checked against the ground again below.
    for (int i = 0; i < 100; ++i) {
        steps(1);
        highest = std::max(highest, heroPosition().y);
    }
    controls->setAxis(Axis::Vertical, 0);
    const float jumpHeight = get<MotionBehaviour>("Hero").jumpHeight;
    EXPECT_NEAR(highest - ground, jumpHeight, 0.15f * jumpHeight);
    EXPECT_NEAR(heroPosition().y, ground, 0.05f);  // landed again
}

TEST_F(SandboxScene, FTakesOffFliesAlongTheViewAndFAgainLands) {
    isolate(-1);
    tap(KeyCode::F);
    EXPECT_FALSE(heroBody().useGravity());
    EXPECT_TRUE(heroAnimator().getBool("Fly"));

    seconds(0.5f);
    const Vec3 view = mainCamera().forward();
    const Vec3 from = heroPosition();
    controls->setAxis(Axis::Vertical, 1);
    seconds(1);
    // The position is compared over the first second, but the speed is read twice, at 1 s and at
    // 1.5 s, to tell a steady cruise from continued acceleration.
    const Vec3 moved = heroPosition() - from;
    const float speed = glm::length(heroBody().velocity());
    seconds(0.5f);
    const float later = glm::length(heroBody().velocity());
    controls->setAxis(Axis::Vertical, 0);
    // A dot product above 0.9 between unit vectors means the flight stays within about 26 degrees
    // of the view taken before the key went down.
    EXPECT_GT(glm::dot(glm::normalize(moved), view), 0.9f);
    // The air's drag holds the thrust to a cruising speed.
    EXPECT_GT(speed, 3.0f);
    EXPECT_NEAR(later, speed, 0.05f * speed);

    tap(KeyCode::F);
    EXPECT_TRUE(heroBody().useGravity());
    EXPECT_FALSE(heroAnimator().getBool("Fly"));
    // stepUntil gives -1 when the condition doesn't come true within the step limit, so this fails
    // if the hero hasn't fallen back to the road in 400 steps.
    EXPECT_NE(stepUntil([&] { return heroPosition().y < 0.05f; }, 400), -1);
}

TEST_F(SandboxScene, BeamOnAnEnemyTakesItsDamageAndPutsOutAFireOnce) {
    isolate(0);
    aim();
    MeleeEnemy& enemy = goon(0);
    // Only x and z are taken from the point 10 m along the view. The enemy stands on the ground
    // below it, where its body crosses the aimed beam.
    placeEnemy(0, {alongView(10).x, 0, alongView(10).z});
    steps(1);
    const int hp = enemy.HP;
    controls->press(KeyCode::G);
    steps(20);
    controls->release(KeyCode::G);
    steps(1);
    // beamDamage in each 1/60 s of contact.
    EXPECT_EQ(hp - enemy.HP, std::lround(20 * dt() * 60 * player().beamDamage));

    // The fire's box sits lower than the view: look down at it.
    isolate(-1);
    controls->setAxis(Axis::MouseY, -1);
    steps(10);
    // The look axis keeps its value until it is set again, so it is zeroed before the pause. The
    // view then has time to come to rest before its direction is used.
    controls->setAxis(Axis::MouseY, 0);
    seconds(0.5f);
    const Vec3 view = mainCamera().forward();
    // The next step divides by the view's downward slope, so a level or rising view has to stop
    // the test here.
    ASSERT_LT(view.y, -0.05f);
    // Distance along the view ray at which it has come down to a height of 0.6. With the camera at
    // 2.0 and view.y at -0.1 that is (2.0 - 0.6) / 0.1 = 14.
    const float toFireHeight = (mainCamera().position().y - 0.6f) / -view.y;
    SceneObject& fireObject = at("Fires/Fire 1");
    Fire& fire = *fireObject.getComponent<Fire>();
    int hooks = 0;
    fire.onExtinguished.addListener([&] { ++hooks; });
    const Vec3 spot = alongView(toFireHeight);
    fireObject.transform().setPosition({spot.x, 0, spot.z});
    // The fire was moved through its transform, so the physics world has to take over the new
    // place before the beam is cast at it.
    e.system<PhysicsWorld>()->syncTransforms();
    ParticleSystem& flames = get<ParticleSystem>("Fires/Fire 1/Flames");
    ASSERT_TRUE(flames.isPlaying());

    const float extinguishTime = fire.extinguishTime;
    controls->press(KeyCode::G);
    // The two checks bracket the extinguish time: still burning 0.2 s before it, out 0.2 s after
    // it. The beam then stays on for another half second to show that the listener isn't called
    // again.
    seconds(extinguishTime - 0.2f);
    EXPECT_FALSE(fire.extinguished());
    EXPECT_TRUE(flames.isPlaying());
    seconds(0.4f);
    EXPECT_TRUE(fire.extinguished());
    seconds(0.5f);
    controls->release(KeyCode::G);
    steps(1);
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(flames.isPlaying());
    EXPECT_TRUE(get<ParticleSystem>("Fires/Fire 1/Smoke").isPlaying());
}

TEST_F(SandboxScene, ThreeTimedStrikesOnAnEnemyInFrontDeal10_15And5) {
    isolate(1);
    MeleeEnemy& enemy = goon(1);
    const Vec3 hero = heroPosition();
    placeEnemy(1, hero + Vec3(0, 0, 1.5f));
    FightBehaviour& fight = get<FightBehaviour>("Hero");
    // The strikes are meant for this enemy, so the fight has to have picked it as its target
    // before the first key press.
    ASSERT_NE(stepUntil([&] { return fight.currentTarget.get() == &enemy.transform(); }, 30), -1);

    std::vector<int> dealt;
    for (int strike = 0; strike < 3; ++strike) {
        // Waits out the strike before, so that each tap starts a strike of its own and its damage
        // lands in its own entry.
        ASSERT_NE(stepUntil([&] { return !fight.isAttacking; }, 100), -1);
        const int hp = enemy.HP;
        tap(KeyCode::Home);
        dealt.push_back(hp - enemy.HP);
    }
    // Comparing the whole list checks the order as well as the amounts.
    EXPECT_EQ(dealt, (std::vector<int>{10, 15, 5}));
}

TEST_F(SandboxScene, FireballFliesTwentyFiveUnitsInFiveSecondsAndHitsAnEnemy) {
    isolate(-1);
    aim();
    ASSERT_TRUE(at("HUD/Canvas/Controls/PlayerControls/Shoot").activeSelf());
    get<engine::Button>("HUD/Canvas/Controls/PlayerControls/Shoot").click();
    ASSERT_NE(stepUntil([&] { return !e.findObjectsOfType<Projectile>().empty(); }, 60), -1);
    Transform& ball = e.findObjectsOfType<Projectile>().front()->transform();
    // The reference above can't tell whether the fireball still exists. This one turns false once
    // it is destroyed, so it is tested before the position is read again.
    Ref<Transform> alive(&ball);
    const Vec3 from = ball.position();
    seconds(4.9f);
    ASSERT_TRUE(alive);
    // 25 units in 5 s is 5 units per second, which makes 24.5 after 4.9 s. Another 0.2 s passes
    // the 5 s mark, and the fireball has to be gone.
    EXPECT_NEAR(glm::distance(ball.position(), from), 24.5f, 0.3f);
    seconds(0.2f);
    EXPECT_FALSE(alive);

    isolate(2);
    MeleeEnemy& enemy = goon(2);
    placeEnemy(2, {alongView(12).x, 0, alongView(12).z});
    steps(1);
    const int hp = enemy.HP;
    // The hero is still aiming from the start of the test, which the button needs in order to
    // shoot.
    get<engine::Button>("HUD/Canvas/Controls/PlayerControls/Shoot").click();
    ASSERT_NE(stepUntil([&] { return enemy.HP != hp; }, 200), -1);
    EXPECT_EQ(hp - enemy.HP, 20);
    steps(1);
    EXPECT_TRUE(e.findObjectsOfType<Projectile>().empty());
}

// The fire key and the pad's fire button throw the fireball as the HUD's Fire button does: one per press while
// aiming, none during a fireball's cycle, none without aiming, and from whatever key the controls bind to it.
TEST_F(SandboxScene, TheFireKeyAndPadButtonThrowOneFireballPerPressOnlyWhileAiming) {
    TouchInput& input = *e.system<TouchInput>();
    auto* keyboard = input.source<KeyboardMouseSource>();
    auto* pad = input.source<GamepadSource>();
    const auto fireballs = [&] { return e.findObjectsOfType<Projectile>().size(); };
    struct Press {
        const char* name;
        std::function<void(bool)> hold;
    };
    const Press presses[] = {
        {"R key", [&](bool down) { down ? keyboard->press(KeyCode::R) : keyboard->release(KeyCode::R); }},
        {"right trigger", [&](bool down) {
             down ? pad->press(GamepadButton::RightTrigger) : pad->release(GamepadButton::RightTrigger);
         }},
    };
    // One step down and one step up, so that two calls in a row count as two separate presses.
    const auto pressOnce = [&](const Press& p) {
        p.hold(true);
        steps(1);
        p.hold(false);
        steps(1);
    };
    isolate(-1);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        // The previous case leaves fireballs in flight that would outlast the switch of device and
        // spoil the counts below.
        for (Projectile* ball : e.findObjectsOfType<Projectile>()) e.destroy(ball->object());
        steps(1);
        ASSERT_FALSE(get<AimBehaviour>("Hero").aiming);
        pressOnce(p);
        seconds(1);
        EXPECT_EQ(fireballs(), 0u) << "not aiming";

        aim();
        pressOnce(p);
        pressOnce(p);  // within the first fireball's cycle
        seconds(1);
        EXPECT_EQ(fireballs(), 1u);
        // The first fireball is only about 2 s old at the next count, well inside its 5 s of life,
        // so both are found.
        pressOnce(p);
        seconds(1);
        EXPECT_EQ(fireballs(), 2u) << "a press after the cycle";
        // Ends the aiming, which the next case asserts at its start.
        tap(KeyCode::End);
    }

    // The bindings are copied, changed and set as a whole. Assigning the key list replaces it, so
    // R drops out as T comes in. This stays the last part of the test because R no longer fires
    // afterwards.
    InputBindings rebound = input.bindings();
    rebound.find("fire")->keys = {KeyCode::T};
    input.setBindings(rebound);
    for (Projectile* ball : e.findObjectsOfType<Projectile>()) e.destroy(ball->object());
    aim();
    pressOnce(presses[0]);
    seconds(1);
    EXPECT_EQ(fireballs(), 0u) << "R no longer fires";
    keyboard->press(KeyCode::T);
    steps(1);
    keyboard->release(KeyCode::T);
    seconds(1);
    EXPECT_EQ(fireballs(), 1u) << "the key it was rebound to";
}

TEST_F(SandboxScene, MeleeEnemyWalksRoundACrateStrikesEveryAttackDelayAndDespawnsAfterDying) {
    isolate(0);
    MeleeEnemy& enemy = goon(0);
    // Crate 1 stands between them; the enemy comes from ahead of the hero.
    const Vec3 crate = at("Arena/Crate 1").transform().position();
    // Subtracting the crate's own height puts both on the ground, 4 m either side of it along z,
    // so the straight line between them runs through the crate.
    placeHero(crate + Vec3(0, -crate.y, -4));
    placeEnemy(0, crate + Vec3(0, -crate.y, 4));
    float nearestToCrate = 100;
    // The condition also records the closest approach to the crate, since it runs as the walk goes
    // on. From 8 m apart to 2 m is at least 6 m of walking, hence at least 2 s at 3 m/s.
    const int walked = stepUntil(
        [&] {
            const Vec3 p = enemy.transform().position();
            nearestToCrate = std::min(nearestToCrate, glm::length(Vec2(p.x - crate.x, p.z - crate.z)));
            return glm::distance(p, heroPosition()) < 2.0f;
        },
        400);
    ASSERT_NE(walked, -1);
    EXPECT_GT(walked * dt(), 6.0f / 3.0f);  // at most its speed of 3 m/s
    EXPECT_GT(nearestToCrate, 1.0f);        // never over the crate (0.85 m centre to corner)

    FightBehaviour& fight = get<FightBehaviour>("Hero");
    ASSERT_NE(stepUntil([&] { return fight.currentTarget.get() == &enemy.transform(); }, 30), -1);
    ASSERT_TRUE(enemy.playerInRange);
    std::vector<double> hitTimes;
    float hp = player().hp;
    for (int i = 0; i < 400; ++i) {
        steps(1);
        // A change in the hero's health marks a blow. Each must take exactly one Damage, so two
        // blows landing in the same step would fail.
        if (player().hp != hp) {
            EXPECT_EQ(hp - player().hp, enemy.Damage);
            hp = player().hp;
            hitTimes.push_back(e.time().time);
        }
    }
    // The first blow lands sooner: its punch starts from the walk.
    ASSERT_GE(hitTimes.size(), 4u);
    // Starts at 2 to leave out the interval after the early first blow. Four hits therefore give
    // at least two intervals to compare.
    for (std::size_t i = 2; i < hitTimes.size(); ++i)
        EXPECT_NEAR(hitTimes[i] - hitTimes[i - 1], enemy.attackDelay, 0.05f) << i;

    // It stopped where it came round the crate: the hero turns to face it.
    Vec3 toEnemy = enemy.transform().position() - heroPosition();
    // Flattened so that the hero turns about the vertical only and stays upright.
    toEnemy.y = 0;
    hero().transform().setRotation(math::lookRotation(glm::normalize(toEnemy)));
    e.system<PhysicsWorld>()->syncTransforms();
    int deaths = 0;
    enemy.OnDeath.addListener([&] { ++deaths; });
    // The limit of 20 strikes ends the loop if the enemy won't die, and the assertion after it
    // then reports that.
    for (int strike = 0; strike < 20 && !enemy.isDead; ++strike) {
        ASSERT_NE(stepUntil([&] { return !fight.isAttacking; }, 100), -1);
        tap(KeyCode::Home);
    }
    ASSERT_TRUE(enemy.isDead);
    const double died = e.time().time;
    seconds(3.9f);
    // Still there 3.9 s after dying and gone at 4.1 s, which puts the despawn at about 4 s.
    EXPECT_TRUE(enemy.object().activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(enemy.object().activeSelf());
    EXPECT_EQ(deaths, 1);
    EXPECT_NEAR(e.time().time - died, 4.1f, 0.05f);
}

// What you see is what you hit: a ray at any flame a fire draws, from any side, strikes the fire itself, so the
// aimed beam puts out what the player aims at (a beam on the flames above the crate used to pass through).
TEST_F(SandboxScene, ARayAtAnyFlameAFireDrawsStrikesTheFire) {
    isolate(-1);
    seconds(1.5f);
    SceneObject& fire = at("Fires/Fire 1");
    const auto& flames = get<ParticleSystem>("Fires/Fire 1/Flames").particles();
    // Without enough flames the loop would check next to nothing and still pass.
    ASSERT_GT(flames.size(), 30u);
    const Vec3 sides[] = {{3, 0, 0}, {-3, 0, 0}, {0, 0, 3}, {0, 0, -3}, {2, 2, 2}};
    int missed = 0;
    // The start offsets take turns: flame 0 is looked at from +x, flame 4 from the diagonal above,
    // flame 5 from +x again. No step runs inside the loop, so the particle list stays as it is.
    for (std::size_t i = 0; i < flames.size(); ++i) {
        const Particle& flame = flames[i];
        if (flame.age > 0.8f * flame.lifetime) continue;  // all but faded out
        const Vec3 from = flame.position + sides[i % std::size(sides)];
        const auto hit = e.system<PhysicsWorld>()->raycast(from, flame.position - from);
        // A ray counts as missed when it strikes nothing and also when another object is struck
        // first.
        if (!hit || &hit->collider->object() != &fire) ++missed;
    }
    EXPECT_EQ(missed, 0);
}

}  // namespace
