// The world system: stepping, gravity, transform sync and membership of bodies and colliders.
#include "PhysicsFixture.h"

using namespace test;

namespace {

using PhysicsWorldTest = PhysicsTest;

// Looks straight down from y = 50, so it reports the top of the highest collider in that column,
// provided it lies below 50. A miss gives exactly -1000, which the tests compare for equality to
// show that a place is empty.
float rayHeight(PhysicsWorld& world, float x = 0, float z = 0) {
    auto hit = world.raycast({{x, 50, z}, {0, -1, 0}});
    return hit ? hit->point.y : -1000;
}

TEST_F(PhysicsWorldTest, EachFixedStepAdvancesExactlyOneStepOfFreeFall) {
    SceneObject& b = ball("Ball", {0, 10, 0});
    steps(10);
    // Semi-implicit Euler with one step of dt per fixed step: v_k = k g dt, y_k = y0 + g dt^2 k(k+1)/2.
    const float dt = 0.02f, g = -9.81f;
    // For k = 10 the sum is 10 * 11 / 2 = 55, a fall of 0.2158 m. The continuous formula gives
    // 0.1962 m, so the tolerance tells the two apart and would also catch a step too many or too
    // few.
    EXPECT_NEAR(b.transform().position().y, 10 + g * dt * dt * 55, 1e-4);
    EXPECT_NEAR(b.getComponent<Rigidbody>()->velocity().y, 10 * g * dt, 1e-4);
}

TEST_F(PhysicsWorldTest, ABodyComesToRestOnTheGroundAndFallsAsleep) {
    ground();
    SceneObject& b = ball("Ball", {0, 3, 0});
    // Five seconds: the fall of 2.5 m takes about 0.7 s, and the rest is for settling and falling
    // asleep.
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
    // A sleeping body is not moved by the simulation, so the new gravity has no effect on it
    // unless the change also wakes it. Once awake, it rises about 0.2 m in 10 steps.
    world.setGravity({0, 9.81f, 0});
    steps(10);
    EXPECT_GT(b.transform().position().y, 0.6f);
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(PhysicsWorldTest, GravityThatIsNotFiniteIsRefused) {
    // One bad component rejects the whole vector, and the previous gravity stays in force.
    world.setGravity({0, std::nanf(""), 0});
    EXPECT_EQ(world.gravity(), Vec3(0, -9.81f, 0));
    EXPECT_TRUE(logged("gravity is not finite"));
}

TEST_F(PhysicsWorldTest, UseGravitySwitchesAtRunTime) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    auto& rb = *b.getComponent<Rigidbody>();
    // Switched off before the first step, so the ball has no speed and must not drift at all.
    rb.setUseGravity(false);
    steps(20);
    EXPECT_FLOAT_EQ(b.transform().position().y, 5);
    rb.setUseGravity(true);
    // Falling from rest for 20 steps covers about 0.82 m, which leaves the ball near 4.18.
    steps(20);
    EXPECT_LT(b.transform().position().y, 4.5f);
}

TEST_F(PhysicsWorldTest, SettingADynamicBodysTransformTeleportsIt) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    steps(5);
    // Read before the move, about -0.98 after 5 steps, because the expected height depends on the
    // speed the ball brings along.
    const float vy = b.getComponent<Rigidbody>()->velocity().y;
    b.transform().setPosition({20, 30, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 20, 1e-5);
    EXPECT_NEAR(b.transform().position().y, 30 + (vy - 9.81f * 0.02f) * 0.02f, 1e-4);  // it keeps its velocity
}

TEST_F(PhysicsWorldTest, StaticCollidersFollowTheirTransforms) {
    SceneObject& floor = ground();
    floor.transform().setPosition({0, 2, 0});
    // The floor's transform is at 2, but the world still holds the old pose, so the ray meets the
    // old top at 0. A caller that moves a collider and queries it in the same step needs the sync
    // below.
    EXPECT_FLOAT_EQ(rayHeight(world), 0) << "queries see moves only after the next step or a sync";
    world.syncTransforms();
    EXPECT_NEAR(rayHeight(world), 2.5f, 1e-4);
    floor.transform().setLocalScale({1, 3, 1});
    steps(1);
    // The scale stretches the height of 1 to 3 around the centre at y = 2, so the top is at 2 +
    // 1.5.
    EXPECT_NEAR(rayHeight(world), 3.5f, 1e-4);
}

// The floor itself is not touched in the first moves; its world pose changes through its ancestors
// alone. The chain is Top, Middle, Floor, and later Lift takes a place in it.
TEST_F(PhysicsWorldTest, StaticCollidersFollowEveryMoveOfTheirAncestors) {
    SceneObject& top = object("Top", {0, 0, 0});
    SceneObject& middle = object("Middle", {0, 0, 0}, {}, &top.transform());
    SceneObject& floor = object("Floor", {0, -0.5f, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({4, 1, 4}); },
                                &middle.transform());
    steps(1);
    middle.transform().setLocalPosition({0, 1, 0});
    steps(1);
    EXPECT_NEAR(rayHeight(world), 1, 1e-4);
    // Nobody read the middle's pose since it moved: the move above it must reach the floor all the same.
    middle.transform().setLocalPosition({0, 2, 0});
    top.transform().setLocalPosition({10, 0, 0});
    steps(1);
    EXPECT_NEAR(rayHeight(world, 10), 2, 1e-4);
    // The floor is 4 wide and now covers x from 8 to 12, so its old place must be empty.
    EXPECT_EQ(rayHeight(world, 0), -1000);

    SceneObject& lift = object("Lift", {-10, 5, 0});
    // Passing false keeps the local pose, so the floor jumps to its new parent: 5 - 0.5 gives the
    // centre and 5 the top.
    floor.transform().setParent(&lift.transform(), false);
    steps(1);
    EXPECT_NEAR(rayHeight(world, -10), 5, 1e-4) << "a new parent";
    // Without that argument the world pose is kept, so the lift stays at x = -10 under its new
    // parent and the top rises from 5 to 6 through the translation alone.
    lift.transform().setParent(&middle.transform());
    lift.transform().translate({0, 1, 0});
    steps(1);
    EXPECT_NEAR(rayHeight(world, -10), 6, 1e-4) << "a new grandparent and its move";
}

// A rebuilt collider (new scale or layer) rejoins the world as a new object; it and its neighbours in the
// world's list go on following their transforms.
TEST_F(PhysicsWorldTest, StaticCollidersRebuiltInAStepAndTheirNeighboursKeepFollowing) {
    SceneObject& a = box("A", {0, 0, 0}, {1, 1, 1});
    SceneObject& b = box("B", {10, 0, 0}, {1, 1, 1});
    SceneObject& c = box("C", {20, 0, 0}, {1, 1, 1});
    steps(1);
    // All three changes fall in the same step: B is rebuilt for its scale, A for its layer, and C
    // between them merely moves. Losing a neighbour while one collider is replaced would leave a
    // wrong height below.
    b.transform().setLocalScale({2, 2, 2});
    c.transform().setPosition({20, 1, 0});
    a.setLayer(9);
    steps(1);
    EXPECT_NEAR(rayHeight(world, 10), 1, 1e-4);
    EXPECT_NEAR(rayHeight(world, 20), 1.5f, 1e-4);
    // The last argument is a mask with one bit per layer, so 1u << 0 looks at layer 0 alone.
    EXPECT_FALSE(world.raycast({{0, 50, 0}, {0, -1, 0}}, PhysicsWorld::infinity, 1u << 0)) << "A left layer 0";
    EXPECT_TRUE(world.raycast({{0, 50, 0}, {0, -1, 0}}, PhysicsWorld::infinity, 1u << 9));
    // Two rounds, because a collider could be placed correctly by the rebuild itself and stop
    // following after that. B is now 2 high, so its top is 1 above its centre; the others reach
    // 0.5.
    for (int i = 1; i <= 2; ++i) {
        a.transform().setPosition({0, 2.0f * i, 0});
        b.transform().setPosition({10, 2.0f * i, 0});
        c.transform().setPosition({20, 2.0f * i, 0});
        steps(1);
        EXPECT_NEAR(rayHeight(world, 0), 2.0f * i + 0.5f, 1e-4);
        EXPECT_NEAR(rayHeight(world, 10), 2.0f * i + 1, 1e-4);
        EXPECT_NEAR(rayHeight(world, 20), 2.0f * i + 0.5f, 1e-4);
    }
    a.setLayer(0);
    steps(1);
    EXPECT_TRUE(world.raycast({{0, 50, 0}, {0, -1, 0}}, PhysicsWorld::infinity, 1u << 0)) << "back on layer 0";
}

// Unmoved colliders are not given to Bullet again: a placement would wake what rests on them.
TEST_F(PhysicsWorldTest, ABodyAsleepOnAColliderSetAgainToTheSamePoseSleepsOn) {
    SceneObject& stand = object("Stand", {0, 0, 0});
    SceneObject& floor = object("Floor", {0, -0.5f, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({10, 1, 10}); },
                                &stand.transform());
    SceneObject& b = ball("Ball", {0, 0.5f, 0});
    auto& rb = *b.getComponent<Rigidbody>();
    steps(200);
    ASSERT_TRUE(rb.isSleeping());
    // Writes the same pose by three routes: to the collider's parent, to the collider and to the
    // sleeping body. None may count as a move, or the ball would be kept awake for as long as a
    // script repeats such writes.
    for (int i = 0; i < 50; ++i) {
        stand.transform().setPosition({0, 0, 0});
        floor.transform().setLocalPosition({0, -0.5f, 0});
        b.transform().setPosition(b.transform().position());
        steps(1);
    }
    EXPECT_TRUE(rb.isSleeping());
    // A drop of 0.1 m takes the support away, so a ball that slept on would hang in the air.
    stand.transform().setPosition({0, -0.1f, 0});
    steps(1);
    EXPECT_FALSE(rb.isSleeping()) << "a real move wakes it";
}

// A trigger on a child of a body is an object of its own that follows the body, whether the simulation or
// a script moves it; each step places it where its transform stood when the step began.
TEST_F(PhysicsWorldTest, TriggersCarriedByABodyFollowIt) {
    // The first round lets gravity move the carrier, the second moves it by script. The carriers
    // start 10 apart, so the two rounds do not disturb each other.
    for (bool kinematic : {false, true}) {
        SceneObject& carrier = ball(kinematic ? "Crane" : "Faller", {kinematic ? 10.f : 0.f, 10, 0});
        carrier.getComponent<Rigidbody>()->setIsKinematic(kinematic);
        SceneObject& reach = object("Reach", {0, 1, 0}, [](SceneObject& o) {
            auto& zone = o.addComponent<SphereCollider>();
            zone.setRadius(2);
            zone.setIsTrigger(true);
        }, &carrier.transform());
        for (int i = 0; i < 20; ++i) {
            if (kinematic) carrier.transform().translate({0.5f, 0, 0}, Space::World);
            // Read after the script's move but before the step. For the falling carrier the step
            // then moves the body on, so the trigger is one step behind its transform; for the
            // kinematic one the two agree.
            const Vec3 before = reach.transform().position();
            steps(1);
            EXPECT_TRUE(near(reach.getComponent<Collider>()->bounds().center, before, 1e-4f)) << carrier.name() << " step " << i;
        }
        EXPECT_TRUE(near(reach.transform().position(), carrier.transform().position() + Vec3(0, 1, 0), 1e-4f));
        // Shows that the carrier really moved, about 0.8 m by falling or 10 m by script; a trigger
        // on a carrier that stood still would pass the checks above without following anything.
        EXPECT_GT(glm::length(carrier.transform().position() - Vec3(kinematic ? 10 : 0, 10, 0)), 0.5f) << carrier.name();
    }
}

// Covers a static collider that moves with its parent and a collider that is part of a kinematic
// body, since both must pick up a pose that changed while they were out of the world.
TEST_F(PhysicsWorldTest, AColliderSwitchedBackOnIsWhereItsTransformIsNow) {
    SceneObject& parent = object("Parent", {0, 0, 0});
    SceneObject& floor = object("Floor", {0, -0.5f, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({4, 1, 4}); },
                                &parent.transform());
    SceneObject& crate = object("Crate", {0, 0, 0}, [](SceneObject& o) {
        // The offset centre puts the box's top at 5 + 0.5, so its height also shows that the
        // collider kept its place within the body.
        o.addComponent<BoxCollider>().setCenter({0, 5, 0});
        o.addComponent<Rigidbody>().setIsKinematic(true);
    });
    steps(1);
    // Only the colliders are switched off; the crate's body stays enabled and is moved without a
    // shape.
    for (SceneObject* o : {&floor, &crate}) o->getComponent<Collider>()->setEnabled(false);
    steps(1);
    parent.transform().setPosition({20, 0, 0});
    crate.transform().setPosition({-20, 0, 0});
    steps(1);
    for (SceneObject* o : {&floor, &crate}) o->getComponent<Collider>()->setEnabled(true);
    steps(1);
    EXPECT_NEAR(rayHeight(world, 20), 0, 1e-4);
    EXPECT_NEAR(rayHeight(world, -20), 5.5f, 1e-4);
    // Both stood at x = 0 before, so a leftover of either would be found here.
    EXPECT_EQ(rayHeight(world, 0), -1000);
    // A second move after the return, to show that they follow again and were not just placed
    // once.
    parent.transform().setPosition({30, 0, 0});
    crate.transform().setPosition({-30, 0, 0});
    steps(1);
    EXPECT_NEAR(rayHeight(world, 30), 0, 1e-4) << "and follows it from there";
    EXPECT_NEAR(rayHeight(world, -30), 5.5f, 1e-4);
}

// The hand belongs to the body through the arm, not as a direct child, so membership has to be
// worked out from the whole chain of parents.
TEST_F(PhysicsWorldTest, ABodysPartMovedUnderAnotherParentLeavesTheBody) {
    SceneObject& body = object("Body", {0, 10, 0}, [](SceneObject& o) {
        o.addComponent<Rigidbody>().setIsKinematic(true);
        o.addComponent<SphereCollider>();
    });
    SceneObject& arm = object("Arm", {3, 0, 0}, {}, &body.transform());
    SceneObject& hand = object("Hand", {0, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>(); }, &arm.transform());
    steps(1);
    ASSERT_EQ(hand.getComponent<Collider>()->attachedRigidbody(), body.getComponent<Rigidbody>());
    // Leaving the parent keeps the world pose, so the hand stays at (3, 10, 0) and becomes a
    // static collider at the next step.
    hand.transform().setParent(nullptr);
    steps(1);
    EXPECT_EQ(hand.getComponent<Collider>()->attachedRigidbody(), nullptr);
    // If the hand were still part of the body, this move would carry it up to y = 20 and the ray
    // would hit it at 20.5.
    body.transform().setPosition({0, 20, 0});
    steps(1);
    auto hit = world.raycast({{3, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, hand.getComponent<Collider>());
    EXPECT_NEAR(hit->point.y, 10.5f, 1e-4) << "the dropped hand stays where it was";
}

// A body standing still is not composed again, but its parts still take a new layer at the next step, whether
// they sit on the body's own object or below it.
TEST_F(PhysicsWorldTest, AnUnmovedBodysPartsTakeANewLayerAtTheNextStep) {
    SceneObject& body = box("Body", {0, 0, 0}, {1, 1, 1}, 1);
    body.getComponent<Rigidbody>()->setIsKinematic(true);
    SceneObject& arm = object("Arm", {5, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>(); }, &body.transform());
    steps(2);
    // Looks down one column for one layer only, so checking the old and the new layer shows both
    // that the part arrived and that it left.
    const auto hitOn = [&](float x, int layer) { return world.raycast({{x, 50, 0}, {0, -1, 0}}, PhysicsWorld::infinity, 1u << layer).has_value(); };
    ASSERT_TRUE(hitOn(0, 0) && hitOn(5, 0));
    for (SceneObject* part : {&body, &arm}) {
        const float x = part == &body ? 0.0f : 5.0f;
        part->setLayer(9);
        steps(1);
        EXPECT_TRUE(hitOn(x, 9)) << part->name();
        EXPECT_FALSE(hitOn(x, 0)) << part->name();
        // Put back before the other part is tried, so each round starts with both on layer 0, and
        // the way back is tested too.
        part->setLayer(0);
        steps(1);
        EXPECT_TRUE(hitOn(x, 0)) << part->name();
    }
}

TEST_F(PhysicsWorldTest, ABodyRestingOnARemovedColliderWakesAndFalls) {
    SceneObject& floor = ground();
    SceneObject& b = ball("Ball", {0, 0.5f, 0});
    steps(200);
    ASSERT_TRUE(b.getComponent<Rigidbody>()->isSleeping());
    // The ball is asleep, so taking the floor away must also wake it; otherwise it would hang at
    // 0.5. From rest, 20 steps take it to about -0.32.
    floor.setActive(false);
    steps(20);
    EXPECT_LT(b.transform().position().y, 0);
}

TEST_F(PhysicsWorldTest, SwitchedOffObjectsLeaveTheWorldAndComeBackAtRest) {
    SceneObject& b = ball("Ball", {0, 5, 0});
    steps(10);
    b.setActive(false);
    // No step runs after the switch: queries must miss the ball at once, and find it at once when
    // it returns.
    EXPECT_FALSE(world.raycast({{0, 50, 0}, {0, -1, 0}}));
    steps(10);
    const Vec3 parked = b.transform().position();
    b.setActive(true);
    EXPECT_TRUE(world.raycast({{0, 50, 0}, {0, -1, 0}}));
    // It was falling at about 1.96 m/s when switched off, and that speed is dropped, not resumed.
    EXPECT_EQ(b.getComponent<Rigidbody>()->velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(b.transform().position(), parked);
}

// The body has no collider of its own; its shape is made up of those of its children. A hit names
// the child's collider but the body's rigid body and transform, so code that needs the part that
// was struck must read the collider.
TEST_F(PhysicsWorldTest, ChildCollidersMoveWithTheirRigidBody) {
    SceneObject& body = object("Body", {0, 10, 0}, [](SceneObject& o) { o.addComponent<Rigidbody>(); });
    SceneObject& left = object("Left", {-2, 0, 0}, [](SceneObject& o) { o.addComponent<BoxCollider>(); }, &body.transform());
    SceneObject& right = object("Right", {2, 0, 0}, [](SceneObject& o) { o.addComponent<SphereCollider>(); }, &body.transform());
    steps(10);
    // The fall is measured on the body, and both children must be found 0.5 above that height.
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
    // The old place must be empty, or the part would have been added a second time instead of
    // moved.
    EXPECT_FALSE(world.raycast({{-2, 50, 0}, {0, -1, 0}}));
}

TEST_F(PhysicsWorldTest, ColliderAndRigidbodyMayJoinInEitherOrder) {
    for (bool colliderFirst : {true, false}) {
        // The two objects stand 5 apart, so the second does not meet the first, which is still
        // falling.
        SceneObject& o = object(colliderFirst ? "A" : "B", {colliderFirst ? 0.f : 5.f, 10, 0}, [&](SceneObject& s) {
            if (colliderFirst) s.addComponent<BoxCollider>();
            s.addComponent<Rigidbody>();
            if (!colliderFirst) s.addComponent<BoxCollider>();
        });
        steps(5);
        EXPECT_LT(o.transform().position().y, 10) << o.name();
        auto hit = world.raycast({{o.transform().position().x, 50, 0}, {0, -1, 0}});
        ASSERT_TRUE(hit);
        // The ray shows that the collider was joined to the body whichever came first; a fall
        // alone would not prove it.
        EXPECT_EQ(hit->rigidbody, o.getComponent<Rigidbody>());
    }
}

TEST_F(PhysicsWorldTest, ASwitchedOffRigidbodyLeavesItsCollidersStatic) {
    SceneObject& o = box("Crate", {0, 10, 0}, {1, 1, 1}, 1);
    steps(5);
    // The body leaves the simulation but the collider stays, so the crate remains solid in mid-air
    // and a hit on it has no rigid body.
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
    // A NaN given to the engine could spread through its bounds and contacts to other objects, so
    // the pose must be stopped before it gets there. The second ball shows that the rest of the
    // world is unharmed.
    bad.transform().setPosition({std::nanf(""), 0, 0});
    steps(30);
    EXPECT_TRUE(logged("Bad: the pose is not finite"));
    EXPECT_EQ(engine.log().count("the pose is not finite"), 1u) << "logged once, not every step";
    // The wide tolerance accepts any height from 0.5 to 3.5; the point is that it is finite, since
    // a NaN fails the comparison.
    EXPECT_NEAR(good.transform().position().y, 2.0f, 1.5f);
    auto hit = world.raycast({{3, 50, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(std::isfinite(hit->point.y));
}

TEST_F(PhysicsWorldTest, ComponentsWithoutAWorldSayWhy) {
    // A separate engine, because the fixture's own already has a physics world.
    TestEngine bare;
    SceneObject& o = bare.instantiateEmpty("Lonely");
    o.addComponent<BoxCollider>();
    o.addComponent<Rigidbody>();
    EXPECT_TRUE(bare.log().contains("Lonely: BoxCollider without a PhysicsWorld system"));
    EXPECT_TRUE(bare.log().contains("Lonely: Rigidbody without a PhysicsWorld system"));
    // Nothing is checked afterwards: the two frames must simply run with components that have no
    // world to join.
    bare.frames(2);
}

}  // namespace
