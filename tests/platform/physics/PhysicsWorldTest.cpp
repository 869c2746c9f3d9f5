// The world system: stepping, gravity, transform sync and membership of bodies and colliders.
#include "PhysicsFixture.h"

using namespace test;

namespace {

using PhysicsWorldTest = PhysicsTest;

float rayHeight(PhysicsWorld& world, float x = 0, float z = 0) {
    auto hit = world.raycast({{x, 50, z}, {0, -1, 0}});
    return hit ? hit->point.y : -1000;
}

TEST_F(PhysicsWorldTest, EachFixedStepAdvancesExactlyOneStepOfFreeFall) {
    SceneObject& b = ball("Ball", {0, 10, 0});
    steps(10);
    // Semi-implicit Euler with one step of dt per fixed step: v_k = k g dt, y_k = y0 + g dt^2 k(k+1)/2.
    const float dt = 0.02f, g = -9.81f;
    EXPECT_NEAR(b.transform().position().y, 10 + g * dt * dt * 55, 1e-4);
    EXPECT_NEAR(b.getComponent<Rigidbody>()->velocity().y, 10 * g * dt, 1e-4);
}

TEST_F(PhysicsWorldTest, ABodyComesToRestOnTheGroundAndFallsAsleep) {
    ground();
    SceneObject& b = ball("Ball", {0, 3, 0});
    steps(250);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsWorldTest, GravityChangesAtRunTimeReachSleepingBodiesToo) {
    ground();
    SceneObject& b = ball("Ball", {0, 0.5f, 0});
    auto& rb = *b.getComponent<Rigidbody>();
    steps(200);
    ASSERT_TRUE(rb.isSleeping());
    world.setGravity({0, 9.81f, 0});
    steps(10);
    EXPECT_GT(b.transform().position().y, 0.6f);
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(PhysicsWorldTest, GravityThatIsNotFiniteIsRefused) {
    world.setGravity({0, std::nanf(""), 0});
    EXPECT_EQ(world.gravity(), Vec3(0, -9.81f, 0));
    EXPECT_TRUE(logged("gravity is not finite"));
}

TEST_F(PhysicsWorldTest, UseGravitySwitchesAtRunTime) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    auto& rb = *b.getComponent<Rigidbody>();
    rb.setUseGravity(false);
    steps(20);
    EXPECT_FLOAT_EQ(b.transform().position().y, 5);
    rb.setUseGravity(true);
    steps(20);
    EXPECT_LT(b.transform().position().y, 4.5f);
}

TEST_F(PhysicsWorldTest, SettingADynamicBodysTransformTeleportsIt) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    steps(5);
    const float vy = b.getComponent<Rigidbody>()->velocity().y;
    b.transform().setPosition({20, 30, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 20, 1e-5);
    EXPECT_NEAR(b.transform().position().y, 30 + (vy - 9.81f * 0.02f) * 0.02f, 1e-4);  // it keeps its velocity
}

TEST_F(PhysicsWorldTest, StaticCollidersFollowTheirTransforms) {
    SceneObject& floor = ground();
    floor.transform().setPosition({0, 2, 0});
    EXPECT_FLOAT_EQ(rayHeight(world), 0) << "queries see moves only after the next step or a sync";
    world.syncTransforms();
    EXPECT_NEAR(rayHeight(world), 2.5f, 1e-4);
    floor.transform().setLocalScale({1, 3, 1});
    steps(1);
    EXPECT_NEAR(rayHeight(world), 3.5f, 1e-4);
}

TEST_F(PhysicsWorldTest, ABodyRestingOnARemovedColliderWakesAndFalls) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0, 0.5f, 0});
    steps(200);
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    floor.setActive(false);
    steps(20);
    EXPECT_LT(b.transform().position().y, 0);
}

TEST_F(PhysicsWorldTest, SwitchedOffObjectsLeaveTheWorldAndComeBackAtRest) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    steps(10);
    b.setActive(false);
    EXPECT_FALSE(world.raycast({{0, 50, 0}, {0, -1, 0}}));
    steps(10);
    const Vec3 parked = b.transform().position();
    b.setActive(true);
    EXPECT_TRUE(world.raycast({{0, 50, 0}, {0, -1, 0}}));
    EXPECT_EQ(b.getComponent<Rigidbody>()->velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(b.transform().position(), parked);
}

TEST_F(PhysicsWorldTest, ChildCollidersMoveWithTheirRigidBody) {
    SceneObject& body = object("Body", {0, 10, 0}, [](SceneObject& o) { o.addComponent<Rigidbody>(); });
    SceneObject& left = object("Left", {-2, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>(); }, &body.transform());
    SceneObject& right = object("Right", {2, 0, 0}, [](SceneObject& o) { o.addComponent<SphereCollider>(); }, &body.transform());
    steps(10);
    const float y = body.transform().position().y;
    EXPECT_LT(y, 10);
    auto hitLeft = world.raycast({{-2, 50, 0}, {0, -1, 0}});
    auto hitRight = world.raycast({{2, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hitLeft && hitRight);
    EXPECT_EQ(hitLeft->collider, left.getComponent<Collider>());
    EXPECT_EQ(hitRight->collider, right.getComponent<Collider>());
    EXPECT_EQ(hitLeft->rigidbody, body.getComponent<Rigidbody>());
    EXPECT_EQ(hitLeft->transform, &body.transform());
    EXPECT_NEAR(hitLeft->point.y, y + 0.5f, 1e-3);
    EXPECT_NEAR(hitRight->point.y, y + 0.5f, 1e-3);
    // Moving a child moves its part of the shape.
    left.transform().setLocalPosition({-5, 0, 0});
    steps(1);
    EXPECT_TRUE(world.raycast({{-5, 50, 0}, {0, -1, 0}}));
    EXPECT_FALSE(world.raycast({{-2, 50, 0}, {0, -1, 0}}));
}

TEST_F(PhysicsWorldTest, ColliderAndRigidbodyMayJoinInEitherOrder) {
    for (bool colliderFirst : {true, false}) {
        SceneObject& o = object(colliderFirst ? "A" : "B", {colliderFirst ? 0.f : 5.f, 10, 0}, [&](SceneObject& s) {
            if (colliderFirst) s.addComponent<BoxCollider>();
            s.addComponent<Rigidbody>();
            if (!colliderFirst) s.addComponent<BoxCollider>();
        });
        steps(5);
        EXPECT_LT(o.transform().position().y, 10) << o.name();
        auto hit = world.raycast({{o.transform().position().x, 50, 0}, {0, -1, 0}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->rigidbody, o.getComponent<Rigidbody>());
    }
}

TEST_F(PhysicsWorldTest, ASwitchedOffRigidbodyLeavesItsCollidersStatic) {
    SceneObject& o = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
    steps(5);
    o.getComponent<Rigidbody>()->setEnabled(false);
    const float y = o.transform().position().y;
    steps(5);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    auto hit = world.raycast({{0, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->collider, o.getComponent<Collider>());
}

TEST_F(PhysicsWorldTest, APoseThatIsNotFiniteNeverReachesBullet) {
    ground();
    SceneObject& bad = ball("Bad", {0, 3, 0});
    SceneObject& good = ball("Good", {3, 3, 0});
    bad.transform().setPosition({std::nanf(""), 0, 0});
    steps(30);
    EXPECT_TRUE(logged("Bad: the pose is not finite"));
    EXPECT_EQ(engine.log().count("the pose is not finite"), 1u) << "logged once, not every step";
    EXPECT_NEAR(good.transform().position().y, 2.0f, 1.5f);
    auto hit = world.raycast({{3, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(std::isfinite(hit->point.y));
}

TEST_F(PhysicsWorldTest, ComponentsWithoutAWorldSayWhy) {
    TestEngine bare;
    SceneObject& o = bare.instantiateEmpty("Lonely");
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>();
    EXPECT_TRUE(bare.log().contains("Lonely: BoxCollider without a PhysicsWorld system"));
    EXPECT_TRUE(bare.log().contains("Lonely: Rigidbody without a PhysicsWorld system"));
    bare.frames(2);
}

}  // namespace
