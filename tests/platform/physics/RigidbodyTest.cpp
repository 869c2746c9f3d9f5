// Rigid bodies: forces, velocities, drag, frozen axes, kinematic moves, sleep and refused inputs.
#include <cmath>

#include "PhysicsFixture.h"

using namespace test;

namespace {

using RigidbodyTest = PhysicsTest;

// A floating ball of mass 2 (radius 0.5) away from everything.
Rigidbody& floating(PhysicsTest& t, const std::string& name = "Ball") {
    auto& rb = *t.ball(name, {0, 10, 0}, 0.5f, 2).getComponent<Rigidbody>();
    // Without gravity, a velocity change comes only from what the test applies.
    rb.setUseGravity(false);
    return rb;
}

// Force and Acceleration act over the step, so they show nothing before it; Impulse and
// VelocityChange show at once. Force and Impulse are divided by the mass: 4 / 2 * 0.02 = 0.04 and
// 4 / 2 = 2. The other two ignore it: 4 * 0.02 = 0.08 and 4.
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsTheirUnitsSay) {
    struct Case {
        ForceMode mode;
        float atOnce;      // velocity change before the step
        float afterStep;   // velocity after one step of 0.02 s
    };
    // Mass 2, push of 4 along x.
    const Case cases[] = {
        {ForceMode::Force, 0, 4.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 0, 4 * 0.02f},
        {ForceMode::Impulse, 2, 2},
        {ForceMode::VelocityChange, 4, 4},
    };
    for (const Case& c : cases) {
        Rigidbody& rb = floating(*this);
        rb.addForce({4, 0, 0}, c.mode);
        EXPECT_NEAR(rb.velocity().x, c.atOnce, 1e-5) << static_cast<int>(c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-5) << static_cast<int>(c.mode);
        // The same push again must add the same amount again. If the first Force were still
        // acting, the velocity would reach 0.12 instead of 0.08.
        rb.addForce({4, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, 2 * c.afterStep, 1e-5) << "forces do not carry over to the next step";
        // The next mode needs a body at rest, and its ball is created at the same place.
        engine.destroyImmediate(rb.object());
    }
}

TEST_F(RigidbodyTest, RelativeForcesUseTheBodysAxes) {
    Rigidbody& rb = floating(*this);
    rb.object().transform().setRotation(math::euler(0, 90, 0));
    // The step runs after the turn, so the push acts on a body that already has the new rotation.
    // A yaw of 90 degrees takes the body's z axis to the world's x axis.
    steps(1);
    rb.addRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_TRUE(near(rb.velocity(), {1, 0, 0}, 1e-5));
}

TEST_F(RigidbodyTest, TorqueModesSpinTheBody) {
    // A solid ball of mass 2 and radius 0.5 has inertia 0.4 m r^2 = 0.2.
    Rigidbody& a = floating(*this, "A");
    // An angular impulse is divided by the inertia, 0.2 / 0.2 = 1, while the VelocityChange below
    // gives 1 whatever the inertia.
    a.addTorque({0, 0.2f, 0}, ForceMode::Impulse);
    EXPECT_TRUE(near(a.angularVelocity(), {0, 1, 0}, 1e-4));
    Rigidbody& b = floating(*this, "B");
    b.addTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_TRUE(near(b.angularVelocity(), {0, 1, 0}, 1e-4));
    Rigidbody& c = floating(*this, "C");
    c.addTorque({0, 50, 0}, ForceMode::Acceleration);
    steps(1);
    // The acceleration of 50 lasts one step of 0.02 s and gives about 1. The tolerance is wider
    // because angular drag is left on here.
    EXPECT_NEAR(c.angularVelocity().y, 50 * 0.02f, 0.01f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Rigidbody& rb = floating(*this);
    rb.setFreezePosition({true, false, false});
    rb.setFreezeRotation({true, false, true});
    // With no angular drag the free y spin must still be 1 after ten steps.
    rb.setAngularDrag(0);
    rb.addForce({3, 1, 0}, ForceMode::VelocityChange);
    // Tries the frozen x axis by a second route, since setting a velocity must respect the freeze
    // just as a force does.
    rb.setVelocity(rb.velocity() + Vec3(5, 0, 0));
    rb.addTorque({1, 1, 1}, ForceMode::VelocityChange);
    steps(10);
    EXPECT_FLOAT_EQ(rb.object().transform().position().x, 0);
    // The y axis is free, so the push of 1 lifts the ball by about 0.2 in ten steps.
    EXPECT_GT(rb.object().transform().position().y, 10);
    EXPECT_TRUE(near(rb.angularVelocity(), {0, 1, 0}, 1e-3));
}

TEST_F(RigidbodyTest, DragTakesItsShareOfTheVelocityEachStep) {
    Rigidbody& rb = floating(*this);
    rb.setDrag(5);  // each step keeps 1 - 5 * 0.02 = 0.9
    rb.setAngularDrag(0);
    rb.setVelocity({10, 0, 0});
    // The speed goes from 10 to 9, 8.1 and 7.29.
    steps(3);
    EXPECT_NEAR(rb.velocity().x, 10 * 0.9f * 0.9f * 0.9f, 1e-3);
}

TEST_F(RigidbodyTest, KinematicBodiesMoveWhereToldAndPushDynamicOnes) {
    ground();
    // The pusher's right face starts at x = -1.5 and the crate's left face at -0.5, so about the
    // first 20 moves of 0.05 only close the gap.
    SceneObject& pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
    auto& rb = *pusher.getComponent<Rigidbody>();
    rb.setIsKinematic(true);
    SceneObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    steps(5);
    for (int i = 1; i <= 50; ++i) {
        rb.movePosition({-2 + 0.05f * i, 0.5f, 0});
        // movePosition only sets a target for a kinematic body; until the step, position() still
        // gives the previous move's place.
        EXPECT_FLOAT_EQ(rb.position().x, -2 + 0.05f * (i - 1)) << "the move happens in the step";
        steps(1);
        EXPECT_FLOAT_EQ(pusher.transform().position().x, -2 + 0.05f * i);
    }
    // The velocity of a kinematic body follows from its last move: 0.05 in 0.02 s is 2.5.
    EXPECT_NEAR(rb.velocity().x, 0.05f / 0.02f, 1e-3);
    EXPECT_FLOAT_EQ(pusher.transform().position().y, 0.5f) << "no gravity on a kinematic body";
    // The pusher ends at x = 0.5 with its right face at 1, so a crate that was pushed and not
    // passed through lies well beyond 0.9.
    EXPECT_GT(crate.transform().position().x, 0.9f);
}

TEST_F(RigidbodyTest, AKinematicBodyCanTurnDynamic) {
    SceneObject& o = box("Crate", {0, 5, 0}, {1, 1, 1}, 1);
    auto& rb = *o.getComponent<Rigidbody>();
    rb.setIsKinematic(true);
    steps(10);
    EXPECT_FLOAT_EQ(o.transform().position().y, 5);
    // The body must start to fall without being created again or woken by hand.
    rb.setIsKinematic(false);
    steps(10);
    EXPECT_LT(o.transform().position().y, 4.9f);
}

TEST_F(RigidbodyTest, MoveRotationOfADynamicBodyShowsAtOnce) {
    // A turn applied twice in one step compounds, as a behaviour that re-faces after turning expects.
    Rigidbody& rb = floating(*this);
    const Quat target = math::euler(0, 90, 0);
    // Each call goes half of the remaining way to 90 degrees: first to 45, then to 67.5. If
    // rotation() still gave the pose of the last step, the second call would end at 45 again.
    rb.moveRotation(glm::slerp(rb.rotation(), target, 0.5f));
    rb.moveRotation(glm::slerp(rb.rotation(), target, 0.5f));
    EXPECT_NEAR(math::eulerAngles(rb.rotation()).y, 67.5f, 1e-3);
    EXPECT_NEAR(rb.object().transform().eulerAngles().y, 67.5f, 1e-3);
    // The step must keep the turn, neither undoing it nor applying it a second time.
    steps(1);
    EXPECT_NEAR(rb.object().transform().eulerAngles().y, 67.5f, 1e-3);
}

TEST_F(RigidbodyTest, MovesAndTurnsKeepAPoseSetOnTheTransformSinceTheLastStep) {
    // Root motion writes the transform between steps; a turn in the next fixed update must not undo it.
    Rigidbody& rb = floating(*this);
    Transform& t = rb.object().transform();
    t.setPosition({1, 10, 0});
    EXPECT_FLOAT_EQ(rb.position().x, 1);
    // A turn that wrote back the body's old position would return the transform to x = 0.
    rb.moveRotation(math::euler(0, 90, 0));
    EXPECT_FLOAT_EQ(t.position().x, 1);
    t.setRotation(math::euler(0, 45, 0));
    // The same rule the other way round: a move must keep the rotation just written to the
    // transform.
    rb.movePosition({2, 10, 0});
    EXPECT_NEAR(math::eulerAngles(rb.rotation()).y, 45, 1e-3);
    steps(1);
    EXPECT_NEAR(t.position().x, 2, 1e-5);
    EXPECT_NEAR(t.eulerAngles().y, 45, 1e-3);
}

TEST_F(RigidbodyTest, SleepingBodiesWakeWhenTouchedByCode) {
    ground();
    auto& rb = *ball("Ball", {0, 0.5f, 0}).getComponent<Rigidbody>();
    // 200 steps are 4 s, time for the ball to come to rest on the ground and fall asleep.
    steps(200);
    ASSERT_TRUE(rb.isSleeping());
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
    steps(200);
    ASSERT_TRUE(rb.isSleeping());
    // The push must wake the body at once, as no step runs before the check.
    rb.addForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(RigidbodyTest, InputsThatAreNotFiniteAreRefused) {
    Rigidbody& rb = floating(*this);
    // A known velocity lets the end of the test show that no refused call changed it.
    rb.setVelocity({1, 0, 0});
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    // Each name must match the method its lambda calls, because the loop looks for it in the log
    // after "Rigidbody.". The negative mass is finite but is refused in the same way.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"setVelocity", [&] { rb.setVelocity({nan, 0, 0}); }},
        {"setAngularVelocity", [&] { rb.setAngularVelocity({0, inf, 0}); }},
        {"addForce", [&] { rb.addForce({0, inf, 0}, ForceMode::Impulse); }},
        {"addRelativeForce", [&] { rb.addRelativeForce({nan, 0, 0}); }},
        {"addTorque", [&] { rb.addTorque({nan, 0, 0}); }},
        {"movePosition", [&] { rb.movePosition({0, nan, 0}); }},
        {"moveRotation", [&] { rb.moveRotation(Quat(nan, 0, 0, 0)); }},
        {"setMass", [&] { rb.setMass(-1); }},
    };
    for (auto& [name, call] : calls) {
        call();
        EXPECT_TRUE(logged(std::string("Rigidbody.") + name)) << name;
    }
    // A force that was wrongly accepted would show only after a step. The untouched speed of 1
    // moves the ball by exactly one step's worth, 0.02.
    steps(1);
    EXPECT_TRUE(near(rb.velocity(), {1, 0, 0}, 1e-6));
    EXPECT_TRUE(near(rb.position(), {0.02f, 10, 0}, 1e-6));
    EXPECT_FLOAT_EQ(rb.mass(), 2);
}

TEST_F(RigidbodyTest, VelocitySetBeforeJoiningTheWorldIsTheStartingVelocity) {
    SceneObject& o = object("Shot", {0, 10, 0}, [](SceneObject& s) {
        s.addComponent<SphereCollider>();
        auto& rb = s.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        // Set inside the setup callback, before the body is in the world, so the value must be
        // kept until it joins. Ten steps at speed 5 then cover 5 * 0.2 = 1.
        rb.setVelocity({0, 0, 5});
    });
    steps(10);
    EXPECT_NEAR(o.transform().position().z, 1, 1e-4);
}

}  // namespace
