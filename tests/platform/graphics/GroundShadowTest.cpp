// Ground shadows find the ground under their object through the physics world and fade with height.
#include <gtest/gtest.h>

#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Both worlds are member initializers, so they exist before the constructor body loads colliders
// and the shadow. `shadow` points into the active scene, which owns it.
struct ShadowEngine : TestEngine {
    GraphicsWorld& world = addGraphicsWorld(*this);
    PhysicsWorld& physics = addSystem<PhysicsWorld>();
    GroundShadow* shadow = nullptr;

    // A 20 m floor with its top at y = 0, a ramp rising to +X beside it, and a character with a shadow, drawn
    // as a renderer would.
    ShadowEngine() {
        world.setGroundShadowsDrawn(true);
        auto scene = std::make_unique<Scene>(*this, "test");
        SceneLoader(*this).buildScene(json::parse(R"({"objects": [
          {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
            {"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"name": "Ramp", "transform": {"position": [30, 0, 0], "rotation": [0, 0, 30]}, "components": [
            {"type": "BoxCollider", "size": [10, 0.2, 10]}]},
          {"name": "Walker", "components": [
            {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
            {"type": "GroundShadow", "strength": 0.6, "maxHeight": 10}]}
        ]})"), "test.json", *scene);
        activateScene(std::move(scene));
        shadow = find("Walker")->getComponent<GroundShadow>();
    }
    // Moves the walker and runs two frames, so that the shadow has been worked out for the new
    // position before a test reads it.
    void placeAt(Vec3 p) {
        find("Walker")->transform().setPosition(p);
        frames(2);
    }
};

TEST(GroundShadow, LiesOnTheGroundBelowAndFadesWithHeight) {
    ShadowEngine e;
    ASSERT_EQ(e.world.groundShadows().size(), 1u);
    struct Case {
        float height, opacity;
    };
    for (const Case c : {Case{0, 0.6f}, Case{-0.1f, 0.6f}, Case{5, 0.3f}, Case{9.5f, 0.03f}}) {
        e.placeAt({1, c.height, 2});
        ASSERT_TRUE(e.shadow->hasGround()) << "at height " << c.height;
        EXPECT_NEAR(e.shadow->opacity(), c.opacity, 1e-3f) << "at height " << c.height;
        EXPECT_NEAR(e.shadow->groundPoint().y, 0, 1e-3f);
        EXPECT_NEAR(e.shadow->groundNormal().y, 1, 1e-3f);
    }
}

TEST(GroundShadow, NoneBeyondItsHeightOffTheGroundOrWhileDisabled) {
    ShadowEngine e;
    e.placeAt({1, 11, 2});
    EXPECT_FALSE(e.shadow->hasGround()) << "higher than maxHeight";
    // The floor reaches 10 m from the origin along z, so z = 100 is well past its edge.
    e.placeAt({0, 0, 100});
    EXPECT_FALSE(e.shadow->hasGround()) << "nothing below";
    e.placeAt({1, 0, 2});
    ASSERT_TRUE(e.shadow->hasGround());
    e.shadow->setEnabled(false);
    EXPECT_FALSE(e.shadow->hasGround());
    EXPECT_TRUE(e.world.groundShadows().empty());
}

TEST(GroundShadow, NotPlacedWhileNoRendererDrawsIt) {
    ShadowEngine e;
    e.placeAt({1, 0, 2});
    ASSERT_TRUE(e.shadow->hasGround());
    e.world.setGroundShadowsDrawn(false);  // shadows switched off, or headless
    e.placeAt({1, 0, 2});
    // The walker stands where ground was found a moment ago; the old result has to be dropped and
    // not kept.
    EXPECT_FALSE(e.shadow->hasGround());
    e.world.setGroundShadowsDrawn(true);
    // The new height gives 0.3, where a value left over from before the switch would be 0.6.
    e.placeAt({1, 5, 2});
    EXPECT_NEAR(e.shadow->opacity(), 0.3f, 1e-3f) << "placed again from the first frame it is drawn";
}

TEST(GroundShadow, FollowsASlope) {
    ShadowEngine e;
    // Above the middle of the ramp. Turning the up vector by 30 degrees about z gives y = cos 30 =
    // 0.866 and an x of size sin 30 = 0.5.
    e.placeAt({30, 3, 0});
    ASSERT_TRUE(e.shadow->hasGround());
    const Vec3 n = e.shadow->groundNormal();
    EXPECT_NEAR(n.y, std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(std::fabs(n.x), 0.5f, 1e-3f);
}

}  // namespace
