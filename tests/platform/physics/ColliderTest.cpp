// Collider shapes, their run-time changes, bounds, and the friction and bounciness of materials.
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

using ColliderTest = PhysicsTest;

// The vertices lie at y = 0 and the two triangles share the edge from vertex 0 to vertex 2, so
// quad(2) covers x and z from -2 to 2 and has no thickness. The index order makes both face
// normals point up.
std::shared_ptr<TriangleMesh> quad(float half) {
    auto m = std::make_shared<TriangleMesh>();
    m->vertices = {{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// The direction need not have unit length: the cases below pass vectors 10 long and still expect a
// distance in world units, not a fraction of the ray. A miss gives -1, which cannot be a real
// distance, so an unexpected miss fails the comparison instead of dereferencing an empty result.
float distanceAlong(PhysicsWorld& world, const Vec3& from, const Vec3& dir) {
    auto hit = world.raycast({from, dir});
    return hit ? hit->distance : -1;
}

TEST_F(ColliderTest, ShapesMeetRaysAtTheirScaledSurfaces) {
    struct Case {
        const char* name;
        // Runs as part of the configure step of object(), while the new object is still switched
        // off, so the collider first joins the world with its final size, centre and direction.
        std::function<void(SceneObject&)> make;
        Vec3 scale;
        Vec3 from;  // where the ray starts, from the object's origin
        Vec3 aim;   // the point it aims at, from the object's origin
        float expected;
    };
    // Each ray is 10 long, so a hit is expected at 10 minus the reach of the shape toward the
    // start. The scaled box reaches 1 * 3 = 3 along x, giving 7. The stretched sphere also gives 7
    // although its z scale is 1, because the largest axis scale sizes the whole sphere. A capsule
    // of height 3 reaches 1.5 along its axis but 0.5 across it, and one of height 0.2 is shorter
    // than its two caps and acts as a sphere of radius 0.5. The scaled mesh reaches x = 4, so a
    // ray at x = 3 hits it but passes the unscaled one.
    const Case cases[] = {
        {"box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({2, 4, 2}); }, {1, 1, 1}, {0, 10, 0}, {}, 8},
        {"box centre", [](SceneObject& o) { auto& b = o.addComponent<BoxCollider>(); b.setSize({2, 4, 2}); b.setCenter({0, 1, 0}); },
         {1, 1, 1}, {0, 10, 0}, {}, 7},
        {"scaled box", [](SceneObject& o) { o.addComponent<BoxCollider>().setSize({2, 4, 2}); }, {3, 1, 1}, {10, 0, 0}, {}, 7},
        {"sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(1); }, {1, 1, 1}, {0, 0, 10}, {}, 9},
        {"stretched sphere", [](SceneObject& o) { o.addComponent<SphereCollider>().setRadius(1); }, {1, 3, 1}, {0, 0, 10}, {}, 7},
        {"capsule Y", [](SceneObject& o) { auto& c = o.addComponent<CapsuleCollider>(); c.setHeight(3); }, {1, 1, 1}, {0, 10, 0}, {}, 8.5f},
        {"capsule X", [](SceneObject& o) { auto& c = o.addComponent<CapsuleCollider>(); c.setHeight(3); c.setDirection(0); },
         {1, 1, 1}, {10, 0, 0}, {}, 8.5f},
        {"capsule Z", [](SceneObject& o) { auto& c = o.addComponent<CapsuleCollider>(); c.setHeight(3); c.setDirection(2); },
         {1, 1, 1}, {0, 10, 0}, {}, 9.5f},
        {"short capsule", [](SceneObject& o) { auto& c = o.addComponent<CapsuleCollider>(); c.setHeight(0.2f); }, {1, 1, 1}, {0, 10, 0}, {}, 9.5f},
        {"mesh", [](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(quad(2)); }, {1, 1, 1}, {0, 10, 0}, {}, 10},
        {"scaled mesh", [](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(quad(2)); }, {2, 1, 1}, {3, 10, 0}, {3, 0, 0}, 10},
        {"past the mesh", [](SceneObject& o) { o.addComponent<MeshCollider>().setMesh(quad(2)); }, {1, 1, 1}, {3, 10, 0}, {3, 0, 0}, -1},
    };
    float x = 0;
    for (const Case& c : cases) {
        x += 100;  // each case far from the others
        // No step runs between this and the ray: switching the object on is enough for queries to
        // find its collider.
        SceneObject& o = object(c.name, {x, 0, 0}, [&](SceneObject& s) {
            s.transform().setLocalScale(c.scale);
            c.make(s);
        });
        // The offsets in the table are relative to the object, which stands at a multiple of 100
        // along x, so the start is moved there while the direction stays a plain difference.
        const Vec3 from = o.transform().position() + c.from;
        EXPECT_NEAR(distanceAlong(world, from, c.aim - c.from), c.expected, 1e-3) << c.name;
    }
}

TEST_F(ColliderTest, ACapsuleCanTurnAtRunTime) {
    SceneObject& o = object("Hero", {0, 10, 0}, [](SceneObject& s) {
        auto& c = s.addComponent<CapsuleCollider>();
        c.setHeight(2);
        c.setRadius(0.5f);
        // Without gravity the body stays at y = 10, so any shift after the turn could only come
        // from swapping the shape.
        s.addComponent<Rigidbody>().setUseGravity(false);
    });
    auto& capsule = *o.getComponent<CapsuleCollider>();
    // Upright, the capsule reaches 1 above its centre: its top is at 11, and 20 - 11 = 9.
    EXPECT_NEAR(distanceAlong(world, {0, 20, 0}, {0, -1, 0}), 9, 1e-3);
    capsule.setDirection(2);  // lying along the body, as in flight
    // Lying along z it shows its radius from above, so the top is at 10.5. The ray sees the new
    // direction at once, with no step in between.
    EXPECT_NEAR(distanceAlong(world, {0, 20, 0}, {0, -1, 0}), 9.5f, 1e-3);
    // The rounded end now lies at z = 1, which is 19 from the start at z = 20.
    EXPECT_NEAR(distanceAlong(world, {0, 10, 20}, {0, 0, -1}), 19, 1e-3);
    steps(3);
    EXPECT_NEAR(o.transform().position().y, 10, 1e-5) << "the body stays where it was";
    // A refused direction must leave the old one in force, not fall back to a default axis.
    capsule.setDirection(7);
    EXPECT_TRUE(logged("CapsuleCollider.setDirection takes 0 (X), 1 (Y) or 2 (Z)"));
    EXPECT_EQ(capsule.direction(), 2);
}

TEST_F(ColliderTest, BoundsFollowTheShapeAndAreEmptyOutsideTheWorld) {
    SceneObject& o = object("Crate", {1, 2, 3}, [](SceneObject& s) {
        // The scale multiplies the size axis by axis: (1, 2, 3) becomes (2, 2, 3), whose
        // half-extents are the (1, 1, 1.5) checked below.
        s.transform().setLocalScale({2, 1, 1});
        s.addComponent<BoxCollider>().setSize({1, 2, 3});
    });
    auto& box = *o.getComponent<BoxCollider>();
    ColliderBounds b = box.bounds();
    EXPECT_TRUE(near(b.center, {1, 2, 3}, 1e-4));
    EXPECT_TRUE(near(b.extents, {1, 1, 1.5f}, 1e-4));
    // A disabled collider is out of the world, so its bounds collapse to exact zeros instead of
    // keeping the last box.
    box.setEnabled(false);
    b = box.bounds();
    EXPECT_EQ(b.extents, Vec3(0, 0, 0));
}

// A box sliding over the floor at 4 m/s.
Rigidbody& slide(PhysicsTest& t, float friction) {
    // The material takes dynamic friction, static friction and bounciness in that order. Floor and
    // crate get equal values, so the friction of the pair is the number the test passes in.
    t.ground().getComponent<Collider>()->material = {friction, friction, 0};
    // The crate's underside is exactly at the floor's top, y = 0, so it slides from the first step
    // without dropping first.
    SceneObject& crate = t.box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    crate.getComponent<Collider>()->material = {friction, friction, 0};
    auto& rb = *crate.getComponent<Rigidbody>();
    rb.setVelocity({4, 0, 0});
    return rb;
}

TEST_F(ColliderTest, FrictionSlowsASlidingBox) {
    Rigidbody& rb = slide(*this, 0.6f);
    // 75 steps of 0.02 s are 1.5 s. Stopping takes 4 / (0.6 * 9.81) = 0.68 s, so the crate has
    // long been at rest.
    steps(75);
    EXPECT_NEAR(rb.velocity().x, 0, 0.05f);
    // 4^2 / (2 * 0.6 * 9.81) = 1.36 m to stop.
    EXPECT_NEAR(rb.position().x, 1.36f, 0.1f);
}

TEST_F(ColliderTest, WithoutFrictionABoxKeepsSliding) {
    Rigidbody& rb = slide(*this, 0);
    steps(75);
    EXPECT_NEAR(rb.velocity().x, 4, 0.05f);
}

TEST_F(ColliderTest, FrictionChangedAtRunTimeAppliesAtTheNextStep) {
    Rigidbody& rb = slide(*this, 0);
    steps(10);
    // The sphere is large enough to reach both the floor and the crate, which has slid about 0.8 m
    // by now; both sides of the pair need the new friction. Stopping at 0.8 then takes about 0.51
    // s, or 26 of the 40 steps.
    for (Collider* c : world.overlapSphere({0.5f, 0, 0}, 60)) c->material = {0.8f, 0.8f, 0};
    steps(40);
    EXPECT_NEAR(rb.velocity().x, 0, 0.05f);
}

// A box on a 30-degree slope, whose static friction must exceed tan 30 = 0.577 to hold it.
Rigidbody& onSlope(PhysicsTest& t, float staticFriction, float dynamicFriction) {
    // The top face of the slope is 0.5 above its centre in local space. The crate is placed at
    // local (0, 1, 0) with the same rotation and half a unit of depth, so the two faces touch from
    // the start and the crate neither drops nor tips.
    SceneObject& slope = t.object("Slope", {0, 0, 0}, [](SceneObject& s) {
        s.transform().setRotation(math::euler(0, 0, 30));
        s.addComponent<BoxCollider>().setSize({40, 1, 40});
    });
    // The helper takes static friction first, while the material wants dynamic friction first, so
    // the arguments swap places here.
    const PhysicMaterial m{dynamicFriction, staticFriction, 0};
    slope.getComponent<Collider>()->material = m;
    SceneObject& crate = t.object("Crate", slope.transform().transformPoint({0, 1, 0}), [&](SceneObject& s) {
        s.transform().setRotation(math::euler(0, 0, 30));
        s.addComponent<BoxCollider>().material = m;
        s.addComponent<Rigidbody>();
    });
    return *crate.getComponent<Rigidbody>();
}

TEST_F(ColliderTest, StaticFrictionHoldsWhatDynamicFrictionCouldNot) {
    // 0.9 is above the 0.577 needed and 0.3 is below it, so the crate can hold only if the static
    // value is used while it is at rest.
    Rigidbody& held = onSlope(*this, 0.9f, 0.3f);
    steps(100);
    EXPECT_LT(glm::length(held.velocity()), 0.05f);
}

TEST_F(ColliderTest, TooLittleStaticFrictionLetsItSlide) {
    // Both values are below 0.577. The pull along the slope is 9.81 * (0.5 - 0.3 * 0.866), about
    // 2.4 m/s², so after 2 s the speed is far above the limit of 1.
    Rigidbody& sliding = onSlope(*this, 0.3f, 0.3f);
    steps(100);
    EXPECT_GT(glm::length(sliding.velocity()), 1);
}

float bounceHeight(PhysicsTest& t, float bounciness) {
    t.ground().getComponent<Collider>()->material.bounciness = bounciness;
    SceneObject& b = t.ball("Ball", {0, 3, 0});
    b.getComponent<Collider>()->material.bounciness = bounciness;
    t.steps(45);  // falls 2.5 m in about 0.71 s
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        t.steps(1);
        highest = std::max(highest, b.transform().position().y);
    }
    return highest;
}

TEST_F(ColliderTest, BouncyMaterialsBounce) { EXPECT_GT(bounceHeight(*this, 1), 2.3f); }

TEST_F(ColliderTest, DeadMaterialsDoNot) { EXPECT_LT(bounceHeight(*this, 0), 0.6f); }

// A body and a mesh on the same object exclude each other: while the body is enabled the mesh
// stays out of the world, so the ray finds nothing. Disabling the body lets the mesh in without a
// step.
TEST_F(ColliderTest, MeshCollidersStayStatic) {
    SceneObject& o = object("Rock", {0, 0, 0}, [](SceneObject& s) {
        s.addComponent<MeshCollider>().setMesh(quad(1));
        s.addComponent<Rigidbody>();
    });
    EXPECT_TRUE(logged("Rock: a MeshCollider cannot be part of a rigid body"));
    EXPECT_FALSE(world.raycast({{0, 5, 0}, {0, -1, 0}}));
    o.getComponent<Rigidbody>()->setEnabled(false);
    EXPECT_TRUE(world.raycast({{0, 5, 0}, {0, -1, 0}})) << "without the body it is a static mesh";
}

TEST_F(ColliderTest, BrokenMeshesAreReportedNotBuilt) {
    auto broken = std::make_shared<TriangleMesh>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    // With two vertices the last valid index is 1, so index 2 points past the end.
    broken->indices = {0, 1, 2};
    object("Broken", {0, 0, 0}, [&](SceneObject& s) { s.addComponent<MeshCollider>().setMesh(broken); });
    EXPECT_TRUE(logged("Broken: MeshCollider stays out of the world: its mesh has an index past the last vertex"));
    object("Empty", {0, 0, 0}, [&](SceneObject& s) { s.addComponent<MeshCollider>(); });
    EXPECT_TRUE(logged("Empty: MeshCollider stays out of the world: it has no mesh"));
    // Stepping checks that a refused collider does not slip into the world later.
    steps(2);
    EXPECT_FALSE(world.raycast({{0, 5, 0}, {0, -1, 0}}));
}

TEST_F(ColliderTest, ShapeParametersThatAreNotPositiveAreRefused) {
    SceneObject& o = object("Ball", {0, 0, 0}, [](SceneObject& s) { s.addComponent<SphereCollider>(); });
    auto& sphere = *o.getComponent<SphereCollider>();
    sphere.setRadius(-1);
    // Every ordered comparison with NaN is false, so a plain test for a radius of zero or less
    // would let it through; it must be refused like the negative one, giving the second log entry.
    sphere.setRadius(std::nanf(""));
    EXPECT_EQ(engine.log().count("SphereCollider.setRadius needs a positive number"), 2u);
    EXPECT_FLOAT_EQ(sphere.radius(), 0.5f);
    // The ray checks the shape in the world as well as the stored number: 5 - 0.5 = 4.5.
    EXPECT_NEAR(distanceAlong(world, {0, 5, 0}, {0, -1, 0}), 4.5f, 1e-3);
}

}  // namespace
