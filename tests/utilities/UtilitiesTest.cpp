// The scene utilities' rules, each on a small scene built in the test.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/camera/CameraRig.h"
#include "platform/animation/FullBodyBipedIK.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/GameEngine.h"
#include "utilities/AutoDestroy.h"
#include "utilities/GenerateCollider.h"
#include "utilities/LAtt.h"
#include "utilities/LRMover.h"
#include "utilities/Move.h"
#include "utilities/PoolManager.h"
#include "utilities/PositionSetRotation.h"
#include "utilities/StateIK.h"

using namespace test;
using namespace game;

namespace {

// An object that starts inactive, so a test can add components and fill in their fields before
// setActive(true) sets them going.
SceneObject& dormant(Engine& e, const char* name) {
    SceneObject& o = e.instantiateEmpty(name);
    o.setActive(false);
    return o;
}

// A drawn part and a part that already has a box collider, under one object.
SceneObject& kiosk(Engine& e) {
    // The roof is centred at y = 3, so its top face lies at 3.5. The wall stands aside at z = 4,
    // which leaves a ray straight down through the origin to meet the roof alone.
    const Template kioskTemplate{"Kiosk", "kiosk.json", json::parse(R"({"name": "Kiosk", "children": [
      {"name": "Roof", "transform": {"position": [0, 3, 0]},
       "components": [{"type": "MeshFilter", "primitive": "Box"}, {"type": "MeshRenderer"}]},
      {"name": "Wall", "transform": {"position": [0, 1, 4]},
       "components": [{"type": "MeshFilter", "primitive": "Box"}, {"type": "MeshRenderer"}, {"type": "BoxCollider"}]}]})")};
    return e.instantiate(kioskTemplate);
}

TEST(PositionSetRotation, PutsTheHeroOnTheTargetsWorldPlaceWithItsControllerBackOn) {
    GameEngine e;
    e.addRunSystems();
    SceneObject& moved = e.instantiateEmpty("Platform");
    moved.transform().setPosition({10, 5, -3});
    moved.transform().setRotation(math::euler(0, 90, 0));
    // The pad sits under a turned parent so that local and world values differ. Its world yaw is
    // 90 + 45 = 135 degrees and its world position is (12, 6, -3); copying the local values would
    // fail both checks.
    Transform& target = e.instantiateEmpty("Pad", &moved.transform()).transform();
    target.setLocalPosition({0, 1, 2});
    target.setLocalRotation(math::euler(0, 45, 0));

    SceneObject& hero = e.instantiateEmpty("Hero");
    hero.setTag("Player");
    auto& controller = hero.addComponent<CharacterController>();
    auto& teleport = hero.addComponent<PositionSetRotation>();
    teleport.SetpositionSetRotation(&target);
    expectNear(hero.transform().position(), target.position());
    EXPECT_NEAR(hero.transform().eulerAngles().y, 135, 1e-3);
    EXPECT_TRUE(controller.enabled());

    // Without a target the hero stays where it is.
    teleport.SetpositionSetRotation(nullptr);
    expectNear(hero.transform().position(), target.position());
    // The early way out must not leave the controller switched off either.
    EXPECT_TRUE(controller.enabled());
}

TEST(LRMover, ScrollsTheLinesTextureOneLengthASecondBackwards) {
    GameEngine e;
    SceneObject& o = dormant(e, "Fence");
    auto& line = o.addComponent<LineRenderer>();
    o.addComponent<LRMover>().lr = &line;
    o.setActive(true);
    e.frames(30);
    EXPECT_NEAR(line.material.textureOffset.x, -static_cast<float>(e.time().time), 1e-5);
    // The line before ties the offset to the engine's clock; this one ties it to a fixed number.
    // Thirty frames of 1/60 s make 0.5 s, and the tolerance is just over one frame.
    EXPECT_NEAR(line.material.textureOffset.x, -0.5f, 0.02f);
    EXPECT_EQ(line.material.textureOffset.y, 0);
}

TEST(AutoDestroy, RemovesItsObjectOneSecondAfterItsFirstFrame) {
    GameEngine e;
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
    // reference would dangle.
    Ref<SceneObject> spark(&e.instantiateEmpty("Spark"));
    spark->addComponent<AutoDestroy>();
    // 59 frames come to 0.983 s, just short of the second; the three more below bring it to 1.033
    // s.
    e.frames(59);
    EXPECT_TRUE(spark);
    e.frames(3);
    EXPECT_FALSE(spark);
}

// A rig of the shipped humanoid standing at the origin, facing +Z.
struct Rig : ::testing::Test {
    GameEngine e;
    SceneObject* rig = nullptr;
    Rig() {
        e.addRunSystems();
        rig = &e.instantiate(*e.assets().get<Template>("HumanoidRig"), Vec3(0), Quat(1, 0, 0, 0));
        // Animation must not carry the rig away from the origin, since the tests compare bone
        // positions in world space.
        rig->getComponent<Animator>()->applyRootMotion = false;
    }
    Transform& bone(HumanBone b) { return *rig->getComponent<Animator>()->getBoneTransform(b); }
};

TEST_F(Rig, LookAtTurnsTheHeadToItsTargetAndFadesOverItsTimes) {
    SceneObject& target = e.instantiateEmpty("Target");
    // Seen from above, the target is about 62 degrees to the right of straight ahead (x 3, z 1.6).
    // The check on facing.x asks for much less than a full turn, so a limited or partial turn of
    // the head still passes.
    target.transform().setPosition({3, 0, 1.6f});
    auto& look = rig->addComponent<LAtt>();
    look.head = &bone(HumanBone::Head);
    look.lookAtTarget = &target.transform();
    e.frames(30);
    EXPECT_FLOAT_EQ(look.weight(), 1);
    const Vec3 facing = bone(HumanBone::Head).forward();
    EXPECT_GT(facing.x, 0.3f) << "the head turned toward the target on its right";

    look.looking = false;
    // 11 frames are 0.183 s, inside the cool time; the two after them make 0.217 s, just past it.
    e.frames(11);
    EXPECT_GT(look.weight(), 0) << "still fading after 11 frames of 1/60 s";
    e.frames(2);
    EXPECT_FLOAT_EQ(look.weight(), 0) << "gone within the cool time of 0.2 s";
}

TEST_F(Rig, LookAtWithoutAHeadSaysSoAndSwitchesItselfOff) {
    auto& look = rig->addComponent<LAtt>();
    e.frames(1);
    EXPECT_TRUE(e.log().contains("No head transform - LookAt disabled"));
    EXPECT_FALSE(look.enabled());
}

TEST_F(Rig, StateIKHoldsTheHandsOnTheirTargetsWhileEnabled) {
    auto& solver = rig->addComponent<FullBodyBipedIK>();
    // The grip is about 0.44 from where the hand starts, so the pose alone cannot bring the hand
    // within 0.02 of it, and a released hand ends up clearly more than 0.2 away.
    const Vec3 grip = bone(HumanBone::LeftHand).position() + Vec3(0.1f, 0.35f, 0.25f);
    SceneObject& handle = e.instantiateEmpty("Handle");
    handle.transform().setPosition(grip);
    SceneObject& holder = dormant(e, "Holder");
    auto& hands = holder.addComponent<StateIK>();
    hands.leftHand = &handle.transform();
    hands.effectPosition = true;
    hands.fullBodyBipedIK = &solver;
    holder.setActive(true);
    // Checked before a frame has run: the weights are set by the activation itself.
    EXPECT_EQ(solver.leftHand.positionWeight, 1);
    EXPECT_EQ(solver.leftHand.rotationWeight, 0) << "rotation is not asked for";
    e.frames(2);
    expectNear(bone(HumanBone::LeftHand).position(), grip, 0.02f);

    // Disabling clears the weight at once, but the bone needs further frames to go back to its
    // animated pose.
    hands.setEnabled(false);
    EXPECT_EQ(solver.leftHand.positionWeight, 0);
    e.frames(2);
    EXPECT_GT(glm::distance(bone(HumanBone::LeftHand).position(), grip), 0.2f) << "the hand is let go";
}

// Tile templates for the strip: two kinds, or three when a test needs more.
struct Strip : ::testing::Test {
    GameEngine e;
    std::vector<AssetRef<Template>> kinds;
    Strip() {
        // The pool has to exist before a runner starts. laid() looks it up by this name.
        e.instantiateEmpty("Pool").addComponent<PoolManager>();
        for (const char* name : {"StreetTileDashes", "StreetTileCrossing"}) kinds.push_back(e.assets().get<Template>(name));
    }
    // The runner is activated last, so it starts with its tiles and speed already set.
    Move& runner(std::vector<AssetRef<Template>> tiles, float speed) {
        SceneObject& o = dormant(e, "Runner");
        Move& move = o.addComponent<Move>();
        move.Tiles = std::move(tiles);
        move.speed = speed;
        o.setActive(true);
        return move;
    }
    // The placed tiles, as (z, template name) in the order of z.
    std::vector<std::pair<float, std::string>> laid() {
        std::vector<std::pair<float, std::string>> out;
        Transform& pool = e.activeScene().find("Pool")->transform();
        for (int i = 0; i < pool.childCount(); ++i) {
            SceneObject& tile = pool.child(i)->object();
            // Copies still waiting in the pool are inactive children and do not count as placed.
            if (tile.activeSelf()) out.emplace_back(tile.transform().position().z, tile.name());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Strip, AStandingRunnerLaysExactlyTheTwoStartingTiles) {
    const Move& move = runner(kinds, 0);
    e.frames(30);
    const auto tiles = laid();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0].first, 0);
    EXPECT_EQ(tiles[1].first, 50);
    // Each tile is 50 long, so tiles at 0 and 50 fill the strip up to 100.
    EXPECT_EQ(move.laidUpTo(), 100);
}

TEST_F(Strip, TheStripStaysAHundredAheadAndNeverRepeatsATemplate) {
    kinds.push_back(kinds[0]);  // a template listed twice is still one template
    const Move& move = runner(kinds, 600);  // ten units a frame
    std::string last;
    int laidCount = 2;
    for (int frame = 0; frame < 120; ++frame) {
        e.frames(1);
        // The 10 allows for one frame's travel, as the strip may be measured before or after the
        // runner's step; 1e-3 allows for rounding.
        EXPECT_GE(move.laidUpTo(), move.transform().position().z + 100 - 10 - 1e-3f) << "frame " << frame;
        laidCount = static_cast<int>(move.laidUpTo() / 50);
    }
    // 120 frames at ten units each are about 1200 units, so the strip reaches roughly 1290 or
    // more, some 25 tiles.
    EXPECT_GT(laidCount, 20);
    // Two copies per listed template: six tiles lie about, and the newest four alternate.
    auto tiles = laid();
    ASSERT_EQ(tiles.size(), 6u);
    // The doubled template has four copies and the other two. With strict alternation the newest
    // four tiles use two of each, and the two spare copies lie further back, where the tiles
    // between them have already been taken up again. Those gaps would break the spacing check, so
    // the oldest two are dropped.
    tiles.erase(tiles.begin(), tiles.begin() + 2);
    for (std::size_t i = 1; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i].first - tiles[i - 1].first, 50);
        EXPECT_NE(tiles[i].second, tiles[i - 1].second);
    }
}

TEST_F(Strip, OneTemplateIsLaidAgainAndNoneLaysNothingWithOneWarning) {
    const Move& single = runner({kinds[0]}, 600);
    e.frames(10);
    // With one template there is no other to alternate with, so it must follow itself rather than
    // leave the strip short.
    EXPECT_GE(single.laidUpTo(), single.transform().position().z + 90);

    // Cleared so that the count below covers the empty runner alone. Ten frames must still give a
    // single warning.
    e.log().clear();
    const Move& empty = runner({}, 600);
    e.frames(10);
    EXPECT_EQ(empty.laidUpTo(), 0);
    EXPECT_EQ(e.log().count("Move lays no tiles"), 1u);
}

TEST(TemplatePool, HandsOutTheLongestWaitingCopyAndRemakesDestroyedOnes) {
    GameEngine e;
    auto& pool = e.instantiateEmpty("Pool").addComponent<PoolManager>();
    const auto tile = e.assets().get<Template>("StreetTileDashes");
    pool.CreatePool(tile, 2);
    EXPECT_EQ(pool.transform().childCount(), 2);
    SceneObject* a = pool.Reuse(tile.get(), {0, 0, 1}, Quat(1, 0, 0, 0));
    SceneObject* b = pool.Reuse(tile.get(), {0, 0, 2}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    // Both copies are in use, so the third request takes back the one handed out first, even
    // though it is still active, and moves it.
    EXPECT_EQ(pool.Reuse(tile.get(), {0, 0, 3}, Quat(1, 0, 0, 0)), a);
    EXPECT_EQ(a->transform().position().z, 3);

    // After a was handed out again, b is next in turn, so the following request lands on the
    // destroyed copy and has to make a new one.
    e.destroy(*b);
    e.frames(1);
    SceneObject* remade = pool.Reuse(tile.get(), {0, 0, 4}, Quat(1, 0, 0, 0));
    ASSERT_NE(remade, nullptr);
    EXPECT_TRUE(remade->activeSelf());

    const auto other = e.assets().get<Template>("StreetTileCrossing");
    // A template that was given no pool yields null and a log line; no pool is made for it on the
    // fly.
    EXPECT_EQ(pool.Reuse(other.get(), {}, Quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(e.log().contains("no pool of 'StreetTileCrossing'"));
}

TEST(GenerateCollider, GivesEveryDrawnPartWithoutAColliderOneShapedLikeItsMesh) {
    GameEngine e;
    e.addRunSystems();
    SceneObject& prop = kiosk(e);
    SceneObject& roof = prop.transform().find("Roof")->object();
    SceneObject& wall = prop.transform().find("Wall")->object();
    auto& tool = prop.addComponent<GenerateCollider>();
    // The tool destroys itself after its work, so `tool` must not be used once the frame below has
    // run; the Ref can still be asked.
    Ref<GenerateCollider> toolRef(&tool);
    tool.GenerateChildColliders();
    e.frames(1);
    EXPECT_NE(roof.getComponent<MeshCollider>(), nullptr);
    EXPECT_EQ(wall.getComponent<MeshCollider>(), nullptr) << "a part with a collider keeps its own";
    EXPECT_TRUE(e.log().contains("Add MeshCollider To Object Named Roof"));
    EXPECT_FALSE(toolRef) << "the tool removes itself";
    // A ray hit shows that the new collider has reached the physics world and has the mesh's size,
    // not just that the component exists.
    const auto hit = e.system<PhysicsWorld>()->raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3) << "the roof's top face";

    // The first tool is gone by now, so removal needs a new one.
    Ref<GenerateCollider> remover(&prop.addComponent<GenerateCollider>());
    remover->RemoveChildColliders();
    e.frames(1);
    EXPECT_EQ(roof.getComponent<Collider>(), nullptr);
    // Removal also takes the box collider the wall came with, not only the colliders generated
    // earlier.
    EXPECT_EQ(wall.getComponent<Collider>(), nullptr);
    EXPECT_FALSE(remover);
}

}  // namespace
