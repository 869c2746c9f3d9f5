// Physics components configured in scene data, and the triangle-mesh asset.
#include <fstream>

#include "PhysicsFixture.h"
#include "platform/data/SceneLoader.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// An engine over a scratch asset folder holding one mesh, with a physics world.
struct PhysicsDataTest : ::testing::Test {
    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the folder outlives the engine that reads from it.
    TempDir assets;
    // Held by pointer because it can be built only after SetUp has written the asset files.
    std::unique_ptr<Engine> engine;
    // Owned by the engine and null until SetUp has run.
    PhysicsWorld* world = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(assets.path / "meshes");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine can read it. The mesh is a flat 4 by 4 square at y = 0.
        std::ofstream(assets.path / "meshes" / "Pad.json")
            << R"({"vertices": [[-2, 0, -2], [-2, 0, 2], [2, 0, 2], [2, 0, -2]], "indices": [0, 1, 2, 0, 2, 3]})";
        // Its only vertex has two numbers instead of three, which makes the file valid JSON but
        // not a mesh.
        std::ofstream(assets.path / "meshes" / "Bad.json") << R"({"vertices": [[0, 0]], "indices": [0]})";
        registerTestTypes();
        engine = std::make_unique<Engine>(testProject(), assets.path);
        engine->log().setEcho(false);
        // The world is added before any scene loads, since physics components without one stay
        // inert and log a complaint.
        world = &engine->addSystem<PhysicsWorld>();
    }

    // Builds the scene completely before the engine activates it. If parsing or building throws,
    // the unique_ptr frees the unfinished scene and nothing is activated.
    void load(const std::string& text) {
        auto scene = std::make_unique<Scene>(*engine, "test");
        SceneLoader(*engine).buildScene(nlohmann::json::parse(text), "test.json", *scene);
        engine->activateScene(std::move(scene));
    }
};

TEST_F(PhysicsDataTest, ScenesConfigureEveryPhysicsComponent) {
    load(R"({"objects": [
      {"name": "Pad", "components": [{"type": "MeshCollider", "mesh": "Pad",
        "material": {"dynamicFriction": 0.1, "staticFriction": 0.2, "bounciness": 0.3}}]},
      {"name": "Crate", "transform": {"position": [0, 3, 0]}, "components": [
        {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]},
        {"type": "Rigidbody", "mass": 4, "drag": 0.5, "angularDrag": 1, "useGravity": false, "isKinematic": false,
         "velocity": [1, 0, 0], "freezePosition": [false, false, true], "freezeRotation": [true, true, true]}]},
      {"name": "Hero", "transform": {"position": [10, 1, 0]}, "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 2, "isTrigger": true}]},
      {"name": "Orb", "transform": {"position": [20, 1, 0]}, "components": [{"type": "SphereCollider", "radius": 0.25}]},
      {"name": "Walker", "transform": {"position": [30, 1, 0]}, "components": [
        {"type": "CharacterController", "radius": 0.4, "height": 1.5, "slopeLimit": 30, "stepOffset": 0.2, "skinWidth": 0.05}]}
    ]})");
    auto& pad = *engine->find("Pad")->getComponent<MeshCollider>();
    EXPECT_FLOAT_EQ(pad.material.staticFriction, 0.2f);
    EXPECT_FLOAT_EQ(pad.material.bounciness, 0.3f);
    ASSERT_NE(pad.mesh(), nullptr);
    // Two triangles of three indices each, which shows the asset was read and not just named.
    EXPECT_EQ(pad.mesh()->indices.size(), 6u);

    auto& rb = *engine->find("Crate")->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass(), 4);
    EXPECT_FLOAT_EQ(rb.drag(), 0.5f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_TRUE(rb.freezePosition()[2]);
    // No step has run since loading, so neither gravity nor drag has touched the configured
    // velocity.
    EXPECT_TRUE(near(rb.velocity(), {1, 0, 0}, 1e-6));
    EXPECT_TRUE(near(engine->find("Crate")->getComponent<BoxCollider>()->size(), {1, 2, 1}, 0));

    auto& capsule = *engine->find("Hero")->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.direction(), 2);
    EXPECT_TRUE(capsule.isTrigger());
    auto& cc = *engine->find("Walker")->getComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc.slopeLimit(), 30);
    EXPECT_FLOAT_EQ(cc.skinWidth(), 0.05f);

    // And the world holds them as configured.
    auto top = world->raycast({{0, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->point.y, 5, 1e-3);  // the crate's box, raised by its centre
    // The ray finds the capsule although it is a trigger. Half of its height of 1.8 reaches to z =
    // 0.9; an upright capsule would show its radius, 0.3.
    auto hero = world->raycast({{10, 1, 10}, {0, 0, -1}});
    ASSERT_TRUE(hero);
    EXPECT_NEAR(hero->point.z, 0.9f, 1e-3);  // the capsule lies along z
    // The controller stands at y = 1 and reaches half of 1.5 above that; the skin width adds
    // nothing to what the ray meets.
    EXPECT_NEAR(world->raycast({{30, 10, 0}, {0, -1, 0}})->point.y, 1.75f, 1e-3);
    // The probe lies inside the pad's edge at z = 2, while the crate starts at y = 3, so exactly
    // one collider may be returned.
    auto pads = world->overlapSphere({0, 0, 1.5f}, 0.1f);
    EXPECT_EQ(pads, std::vector<Collider*>{&pad});
}

TEST_F(PhysicsDataTest, ABadMeshAssetIsALoadError) {
    try {
        load(R"({"objects": [{"name": "Pad", "components": [{"type": "MeshCollider", "mesh": "Bad"}]}]})");
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // cannot swallow it. An exception of another type is not caught here and fails the test as
        // well.
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("meshes/Bad.json: not a mesh"), std::string::npos) << e.what();
    }
}

}  // namespace
