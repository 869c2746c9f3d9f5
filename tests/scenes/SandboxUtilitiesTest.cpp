// The scene utilities as the Sandbox ships them: the teleport buttons, the street painter's strip and the
// fan who holds a sign and watches the hero.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/FullBodyBipedIK.h"
#include "platform/physics/MeshCollider.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "utilities/LAtt.h"
#include "utilities/Move.h"

using namespace test;
using namespace game;

namespace {

// GoogleTest builds a new fixture for each test, so a hero moved or a collider added in one test
// doesn't carry over into the next.
struct SandboxUtilities : ::testing::Test {
    GameEngine e;
    SandboxUtilities() {
        e.addRunSystems();
        e.scenes().loadNow("Sandbox");
        e.frames(2);
    }
};

TEST_F(SandboxUtilities, TheTeleportButtonsTakeTheHeroToTheRoofAndBack) {
    const Vec3 pad = e.at("Utilities/Rooftop Pad").transform().position();
    e.get<Button>("Utilities/Teleport Buttons/Roof").click();
    e.frames(30);
    const Vec3 onRoof = e.at("Hero").transform().position();
    EXPECT_NEAR(onRoof.x, pad.x, 0.05f);
    EXPECT_NEAR(onRoof.z, pad.z, 0.05f);
    // The height gets a wider margin than x and z, since the hero comes to rest on the roof's
    // surface rather than on the pad's exact point.
    EXPECT_NEAR(onRoof.y, pad.y, 0.2f) << "standing on the tower's roof";

    e.get<Button>("Utilities/Teleport Buttons/Street").click();
    e.frames(30);
    EXPECT_NEAR(glm::distance(e.at("Hero").transform().position(), e.at("Utilities/Street Spawn").transform().position()),
                0, 0.2f);
}

TEST_F(SandboxUtilities, ThePainterKeepsTheStreetMarkedAheadOfItself) {
    const Move& painter = e.get<Move>("Utilities/Street Painter");
    // 1200 frames, or 20 s at 60 frames a second.
    e.frames(60 * 20);
    EXPECT_GT(painter.transform().position().z, 20);
    // The lead is measured from where the painter is now: at z = 25 the strip has to reach at
    // least 125.
    EXPECT_GE(painter.laidUpTo(), painter.transform().position().z + 100);
}

TEST_F(SandboxUtilities, TheFanHoldsUpTheSignAndLooksAtTheHero) {
    e.frames(30);
    Animator& fan = e.get<Animator>("Utilities/Fan");
    const Vec3 grip = e.at("Utilities/Fan/Sign/Left Grip").transform().position();
    EXPECT_LT(glm::distance(fan.getBoneTransform(HumanBone::LeftHand)->position(), grip), 0.05f);
    EXPECT_FLOAT_EQ(e.get<LAtt>("Utilities/Fan").weight(), 1);
    const Vec3 head = fan.getBoneTransform(HumanBone::Head)->position();
    Vec3 toHero = e.at("Hero").transform().position() - head;
    toHero.y = 0;
    Vec3 facing = fan.getBoneTransform(HumanBone::Head)->forward();
    facing.y = 0;
    const Vec3 body = e.at("Utilities/Fan").transform().forward();
    // Both dot products are taken against the level direction to the hero, and the larger one
    // points closer to him. The head only has to be nearer to that direction than the body, not
    // exactly on it.
    EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(toHero)), glm::dot(body, glm::normalize(toHero)))
        << "the head turns from where the body faces toward the hero";
}

TEST_F(SandboxUtilities, TheKioskTurnsSolidWhenTheHeroComesNear) {
    SceneObject& counter = e.at("Utilities/Kiosk/Counter");
    // Checked before the hero moves, to show that the colliders come from his approach and aren't
    // part of the scene from the start.
    EXPECT_EQ(counter.getComponent<MeshCollider>(), nullptr);
    // The offset puts the hero inside the zone but 3 m off its centre, and lower by 1.5 m.
    e.at("Hero").transform().setPosition(e.at("Utilities/Kiosk Zone").transform().position() + Vec3(3, -1.5f, 0));
    e.frames(3);
    EXPECT_NE(counter.getComponent<MeshCollider>(), nullptr);
    EXPECT_NE(e.at("Utilities/Kiosk/Awning Red").getComponent<MeshCollider>(), nullptr);
}

}  // namespace
