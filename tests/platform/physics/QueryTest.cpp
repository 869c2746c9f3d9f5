// Ray casts and sphere overlaps: hits, layer masks, triggers, order and refused inputs.
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

using QueryTest = PhysicsTest;

// Starts at y = 50 and points straight down, so a hit on a surface at height h has distance 50 -
// h.
const Ray down{{0, 50, 0}, {0, -1, 0}};

TEST_F(QueryTest, ARayReportsItsClosestHit) {
    // Back is made without the fifth argument and so has no rigidbody, while Front has one. Back
    // is also created first, so creation order and distance order differ.
    SceneObject& back = box("Back", {0, 0, 0}, {2, 2, 2});
    SceneObject& front = box("Front", {0, 5, 0}, {2, 2, 2}, 1);
    auto hit = world.raycast(down);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front.getComponent<Collider>());
    EXPECT_EQ(hit->rigidbody, front.getComponent<Rigidbody>());
    EXPECT_EQ(hit->transform, &front.transform());
    // Front is 2 high and centred at y = 5, so its top face is at 6 and the distance is 50 - 6 =
    // 44.
    EXPECT_TRUE(near(hit->point, {0, 6, 0}, 1e-4));
    EXPECT_TRUE(near(hit->normal, {0, 1, 0}, 1e-4));
    EXPECT_NEAR(hit->distance, 44, 1e-4);
    // A ray of length 40 ends at y = 10, still above Front's top face.
    EXPECT_FALSE(world.raycast(down, 40)) << "beyond maxDistance";
    std::vector<RaycastHit> all;
    // Hits come nearest first: Front at 44, then Back, whose top face is at y = 1, at 49.
    world.raycastAll(down, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, front.getComponent<Collider>());
    EXPECT_EQ(all[1].collider, back.getComponent<Collider>());
    EXPECT_EQ(all[1].rigidbody, nullptr);
    EXPECT_EQ(all[1].transform, &back.transform());
}

TEST_F(QueryTest, AnUnlimitedRayReachesFarAndStaysPrecise) {
    box("Tower", {0, 0, 3000}, {2, 2, 2});
    // The distance is in world units, not multiples of the direction: the near face is at 3000 - 1
    // = 2999, where counting in direction lengths would give 1499.5.
    auto hit = world.raycast({{0, 0, 0}, {0, 0, 2}});  // the direction need not be a unit vector
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2999, 2e-3);
    EXPECT_NEAR(hit->point.z, 2999, 2e-3);
}

TEST_F(QueryTest, ARayFromInsideAColliderDoesNotHitIt) {
    // The beam starts inside the hero's own capsule and must reach the wall.
    SceneObject& hero = object("Hero", {0, 1, 0}, [](SceneObject& o) { o.addComponent<CapsuleCollider>(); o.addComponent<Rigidbody>(); });
    SceneObject& wall = box("Wall", {0, 1, 10}, {10, 10, 1});
    // The wall is 1 thick and centred at z = 10, so the beam meets its near face at 9.5. A hit on
    // the hero's own capsule would come first and fail the collider check.
    auto hit = world.raycast(hero.transform().position(), hero.transform().forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, wall.getComponent<Collider>());
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3);
}

TEST_F(QueryTest, LayerMasksChooseWhatIsHit) {
    // One box per layer, stacked so each ray meets the highest box its mask allows.
    const int layers[] = {0, 2, 8, 31};
    for (int i = 0; i < 4; ++i) {
        // The centres are at y = 0, 2, 4 and 6 for layers 0, 2, 8 and 31, which leaves a gap of 1
        // between boxes.
        SceneObject& o = box("L" + std::to_string(layers[i]), {0, 2.0f * i, 0}, {1, 1, 1});
        o.setLayer(layers[i]);
    }
    world.syncTransforms();  // layers reach the world at the next step or sync
    // Layer 8 collides with nothing, but queries still find it.
    for (int l = 0; l < 32; ++l) world.setLayerCollision(8, l, false);
    // Names the first object the ray meets under this mask, or gives "none" on a miss.
    auto top = [&](std::uint32_t mask) {
        auto hit = world.raycast(down, PhysicsWorld::infinity, mask);
        return hit ? hit->collider->object().name() : std::string("none");
    };
    EXPECT_EQ(top(PhysicsWorld::defaultQueryLayers), "L31");
    EXPECT_EQ(top(1u << 8), "L8");
    EXPECT_EQ(top((1u << 0) | (1u << 2)), "L2");
    EXPECT_EQ(top(1u << 0), "L0");
    // The layer named Target resolves to the same bit as 1u << 8, so the same box is found.
    EXPECT_EQ(top(engine.layers().mask({"Target"})), "L8");
    EXPECT_EQ(top(0), "none");
    // No step or sync follows, so queries must drop deactivated objects at once. With these two
    // gone, L2 is the highest box left, and only the default mask makes the ray pass through it to
    // L0.
    engine.find("L31")->setActive(false);
    engine.find("L8")->setActive(false);
    EXPECT_EQ(top(PhysicsWorld::defaultQueryLayers), "L0") << "the Ignore Raycast layer is skipped by default";
    // The sphere spans y from 1.4 to 2.6, so only L2 is in reach. The default mask skips it here
    // too, and allLayers finds it.
    EXPECT_EQ(world.overlapSphere({0, 2, 0}, 0.6f).size(), 0u);
    EXPECT_TRUE(world.checkSphere({0, 2, 0}, 0.6f, PhysicsWorld::allLayers));
}

TEST_F(QueryTest, TriggersAreHitUnlessQueriesAskOtherwise) {
    // The trigger hangs above the floor, so the name returned tells whether the ray stopped at it
    // or went through.
    object("Zone", {0, 5, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setIsTrigger(true); });
    box("Floor", {0, 0, 0}, {1, 1, 1});
    auto name = [&](TriggerInteraction t) {
        auto hit = world.raycast(down, PhysicsWorld::infinity, PhysicsWorld::defaultQueryLayers, t);
        return hit ? hit->collider->object().name() : std::string("none");
    };
    EXPECT_EQ(name(TriggerInteraction::UseGlobal), "Zone");
    EXPECT_EQ(name(TriggerInteraction::Ignore), "Floor");
    // The world setting decides only for UseGlobal. Collide and Ignore given with a call override
    // it, which is why Zone is still found below.
    world.setQueriesHitTriggers(false);
    EXPECT_EQ(name(TriggerInteraction::UseGlobal), "Floor");
    EXPECT_EQ(name(TriggerInteraction::Collide), "Zone");
    EXPECT_TRUE(world.checkSphere({0, 5, 0}, 0.1f, PhysicsWorld::allLayers, TriggerInteraction::Collide));
    EXPECT_FALSE(world.checkSphere({0, 5, 0}, 0.1f, PhysicsWorld::allLayers, TriggerInteraction::Ignore));
}

TEST_F(QueryTest, OverlapsListEachColliderOnceInTheOrderTheyJoined) {
    // Joined in the order C, A, B, placed A, B, C along x.
    SceneObject& c = box("C", {2, 0, 0}, {1, 1, 1});
    // The sphere is added before the box, and the expected list keeps that order within the body.
    SceneObject& a = object("A", {-2, 0, 0}, [](SceneObject& o) {
        o.addComponent<Rigidbody>().setUseGravity(false);
        o.addComponent<SphereCollider>();
        o.addComponent<BoxCollider>().setCenter({0.5f, 0, 0});  // two colliders of one body
    });
    auto ground = std::make_shared<TriangleMesh>();
    // Five pairs of vertices run from x = -2 to 2, the even index at z = -1 and the odd one at z =
    // 1.
    for (int i = 0; i <= 4; ++i) ground->vertices.push_back({i - 2.0f, 0, -1}), ground->vertices.push_back({i - 2.0f, 0, 1});
    // Each pass adds one square as two triangles: for i = 0 they are 0, 1, 2 and 1, 3, 2. The four
    // squares make eight triangles, all within the query sphere below.
    for (std::uint32_t i = 0; i < 4; ++i) ground->indices.insert(ground->indices.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
    SceneObject& b = object("B", {0, -0.4f, 0}, [&](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(ground); });

    std::vector<Collider*> found = world.overlapSphere({0, 0, 0}, 3);
    std::vector<Collider*> expected = {c.getComponent<BoxCollider>(), a.getComponent<SphereCollider>(), a.getComponent<BoxCollider>(),
                                       b.getComponent<MeshCollider>()};
    EXPECT_EQ(found, expected) << "the mesh is touched on several triangles and listed once";

    std::vector<Collider*> reused;
    // Room is reserved up front so that the storage pointer can be compared after both calls.
    reused.reserve(8);
    const Collider* const* storage = reused.data();
    world.overlapSphere({2, 0, 0}, 0.1f, reused);
    EXPECT_EQ(reused, std::vector<Collider*>{c.getComponent<Collider>()});
    // Nothing lies here, so the call must also clear the C left in the vector by the query before
    // it.
    world.overlapSphere({9, 9, 9}, 0.1f, reused);
    EXPECT_TRUE(reused.empty());
    EXPECT_EQ(reused.data(), storage) << "a warm vector is reused, not reallocated";
}

TEST_F(QueryTest, ASphereOverlapsOnlyWhatItReaches) {
    box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    // The floor's top face is at y = 0. This sphere reaches 0.01 below it, and the next one stops
    // 0.02 above it.
    EXPECT_TRUE(world.checkSphere({0, 0.5f, 0}, 0.51f));
    EXPECT_FALSE(world.checkSphere({0, 0.52f, 0}, 0.5f));
}

TEST_F(QueryTest, QueriesThatMakeNoSenseFindNothing) {
    box("Floor", {0, 0, 0}, {4, 1, 4});
    const float nan = std::nanf("");
    // Each of these rays would hit the floor but for one bad value: the origin, the direction,
    // then the maximum distance twice.
    EXPECT_FALSE(world.raycast({{0, nan, 0}, {0, -1, 0}}));
    EXPECT_FALSE(world.raycast({{0, 5, 0}, {0, 0, 0}}));
    EXPECT_FALSE(world.raycast({{0, 5, 0}, {0, -1, 0}}, nan));
    EXPECT_FALSE(world.raycast({{0, 5, 0}, {0, -1, 0}}, -1));
    // The centre is inside the floor, so only the refusal of the negative radius explains an empty
    // result.
    EXPECT_TRUE(world.overlapSphere({0, 0, 0}, -1).empty());
    EXPECT_FALSE(world.checkSphere({nan, 0, 0}, 1));
    // Two of the four raycasts count under this message; the other two must find nothing without
    // it.
    EXPECT_EQ(engine.log().count("raycast: the ray is not finite"), 2u);
    EXPECT_TRUE(logged("overlapSphere: the sphere is not finite or has a negative radius"));
    EXPECT_TRUE(logged("checkSphere: the sphere is not finite or has a negative radius"));
}

}  // namespace
