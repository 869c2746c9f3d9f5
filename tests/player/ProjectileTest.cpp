/*
 * Lets fireballs fly through a simulated world and checks how their flight ends: by the decay
 * routine after five seconds, or by the first thing they touch. The decay runs only if the code
 * that spawns the fireball starts it. A Ref to the fireball turns false once it is destroyed,
 * which is how the tests see the end.
 */
#include <gtest/gtest.h>

#include "player/CombatFixture.h"

using namespace test;
using namespace engine;

namespace {

struct Fireballs : CombatWorld, ::testing::Test {
    const Vec3 muzzle{0, 1.5f, 0};

    // A fireball leaving the muzzle along +Z, its decay started as the hero starts it.
    game::Projectile& launch() {
        SceneObject& o = e.instantiate(*fireballTemplate(), muzzle, Quat{1, 0, 0, 0});
        auto& p = *o.getComponent<game::Projectile>();
        p.startRoutine(p.CRDecay());
        return p;
    }
};

TEST_F(Fireballs, FlyStraightTwentyFiveUnitsInTheirLifetimeThenDecay) {
    Ref<game::Projectile> fireball = &launch();
    Vec3 last = muzzle;
    int frames = 0;
    while (fireball && frames < 400) {
        // Read before the frame runs, because the fireball may be gone after it. At 5 units a
        // second, 5 s make 300 frames and 25 units; the limit of 400 only stops the loop for a
        // fireball that never decays.
        last = fireball->transform().position();
        e.frames(1);
        ++frames;
    }
    EXPECT_FALSE(fireball);
    EXPECT_NEAR(frames / 60.0f, 5, 1.5f / 60);
    EXPECT_TRUE(closeTo(last, muzzle + Vec3{0, 0, 25}, 0.1f));
}

TEST_F(Fireballs, WithoutItsDecayAFireballFliesOn) {
    SceneObject& o = e.instantiate(*fireballTemplate(), muzzle, math::euler(0, 90, 0));
    Ref<SceneObject> fireball = &o;
    e.frames(60 * 6);
    ASSERT_TRUE(fireball);
    EXPECT_TRUE(closeTo(fireball->transform().position(), muzzle + Vec3{30, 0, 0}, 0.1f));
}

TEST_F(Fireballs, TheFirstContactEndsTheFlightAndOnlyAnEnemyTakesDamage) {
    struct Case {
        const char* tag;
        bool hasEnemy;
        std::vector<Hit> hits;
    };
    for (const Case& c : {Case{"Enemy", true, {{7, true}}}, Case{"Untagged", true, {}}, Case{"Enemy", false, {}}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.hasEnemy ? " with an Enemy" : " without an Enemy"));
        SceneObject& wall = box("Wall", c.tag, {0, 1.5f, 5}, {2, 3, 1});
        HitLog* enemy = c.hasEnemy ? &wall.addComponent<HitLog>() : nullptr;
        // An enemy in the same place, which joined the world later: its contact comes second in the same step.
        HitLog& twin = box("Twin", "Enemy", {0, 1.5f, 5}, {2, 3, 1}).addComponent<HitLog>();
        Ref<game::Projectile> fireball = &launch();
        // The wall's near face is at z 4.5, reached after 0.9 s or 54 frames at the latest, so 70
        // frames cover the contact yet end far short of the 300-frame lifetime.
        e.frames(70);
        EXPECT_FALSE(fireball);
        if (enemy) {
            EXPECT_EQ(enemy->hits, c.hits);
        }
        EXPECT_TRUE(twin.hits.empty());
        e.destroy(wall);
        e.destroy(twin.object());
        e.frames(1);
    }
}

}  // namespace
