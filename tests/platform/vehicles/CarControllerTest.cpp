// The car: its wheel models, how its parts may come together, leaving and rejoining the world, sleep, what
// its wheels stand on, and configurations that cannot drive.
#include <array>

#include "DriveFixture.h"

using namespace test;

namespace {

// A wheel's roll about its axle and its steering, seen from the car, in degrees: positive rolls the top
// forward and turns right.
float rollAboutAxle(const Quat& car, const Quat& wheel) {
    // The wheel's up direction is brought into the car's space, where rolling tips it in the y-z
    // plane. Upright (0, 1, 0) gives 0 degrees, and tipped fully forward (0, 0, 1) gives 90.
    const Vec3 up = glm::inverse(car) * wheel * math::up;
    return glm::degrees(std::atan2(up.z, up.y));
}
float steering(const Quat& car, const Quat& wheel) {
    // Uses the axle because rolling leaves it where it is. Turning right swings its right end
    // backwards, towards -z: an axle of (0.707, 0, -0.707) gives 45 degrees.
    const Vec3 axle = glm::inverse(car) * wheel * math::right;
    return glm::degrees(std::atan2(-axle.z, axle.x));
}

TEST(CarController, WheelModelsShowEachWheelWhereItIsSteeredAndRolling) {
    DriveWorld w;
    std::array<Transform*, 4> models{};
    CarController& car = w.car({0, 0, -100}, [&](SceneObject& o) {
        for (std::size_t i = 0; i < models.size(); ++i) {
            models[i] = &w.engine.instantiateEmpty("Wheel" + std::to_string(i), &o.transform()).transform();
            o.getComponent<CarController>()->wheelModels[i] = models[i];
        }
    });
    car.canControl = true;
    w.hold(1);
    w.seconds(2);

    const Quat body = car.transform().rotation();
    // Wheel 2 is a rear wheel and does not steer, so its up direction shows the roll alone.
    const float before = rollAboutAxle(body, models[2]->rotation());
    w.steps(1);
    // speed() is in km/h, and dividing by 3.6 gives metres per second. At 36 km/h a step of 0.02 s
    // would cover 0.2 m.
    const float metres = car.speed() / 3.6f * w.engine.time().fixedDeltaTime;
    // The roll angle jumps from 180 to -180 once a turn, so the difference is taken the short way
    // round and not by subtraction. It should equal the distance divided by the radius, in
    // radians, turned into degrees.
    const float rolled = math::deltaAngle(before, rollAboutAxle(car.transform().rotation(), models[2]->rotation()));
    EXPECT_NEAR(rolled, glm::degrees(metres / car.wheelRadius), 0.5f);

    w.hold(1, 1);
    // The steering gets ten steps to build up before the angles are read.
    w.steps(10);
    const std::array<Vec2, 4> sides{{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};  // x, z signs: FL, FR, RL, RR
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(i);
        const Pose pose = car.wheelPose(i);
        expectNear(models[i]->position(), pose.position);
        EXPECT_LT(angleBetween(models[i]->rotation(), pose.rotation), 0.01f);
        const Vec3 local = car.transform().inverseTransformPoint(pose.position);
        // Multiplying by the expected sign lets one check serve both sides: a left wheel at x =
        // -0.8 gives 0.8 and passes, while one on the wrong side comes out negative.
        EXPECT_GT(local.x * sides[i].x, 0.5f);
        EXPECT_GT(local.z * sides[i].y, 1);
        // On level ground at height 0 a wheel's centre is one radius up; the tolerance leaves room
        // for the wheels' movement while the car accelerates and turns.
        EXPECT_NEAR(pose.position.y, car.wheelRadius, 0.03f);
        const float steered = steering(car.transform().rotation(), models[i]->rotation());
        if (i < 2)
            EXPECT_GT(steered, 1);  // the front wheels turn right with the steering
        else
            EXPECT_NEAR(steered, 0, 0.01f);
    }
}

TEST(CarController, RestsOnItsWheelsHoweverItsPartsComeTogether) {
    struct Build {
        const char* name;
        std::function<void(SceneObject&)> parts;
    };
    const std::vector<Build> builds{
        {"controller before the body",
         [](SceneObject& o) {
             // The controller arrives when there is no body yet and has to pick it up later.
             o.addComponent<CarController>();
             o.addComponent<Rigidbody>().setMass(1200);
             DriveWorld::chassis(o, {1.8f, 0.6f, 4.2f}, {0, 0.75f, 0});
         }},
        {"chassis on a child",
         [](SceneObject& o) {
             o.addComponent<Rigidbody>().setMass(1200);
             o.addComponent<CarController>();
             SceneObject& child = o.engine().instantiateEmpty("Chassis", &o.transform());
             // The child is raised by 0.75 and its box is centred on it, so the chassis ends up
             // where the first build puts it.
             child.transform().setLocalPosition({0, 0.75f, 0});
             DriveWorld::chassis(child, {1.8f, 0.6f, 4.2f}, {0, 0, 0});
         }},
        {"an underbody the wheels' rays pass through",
         [](SceneObject& o) {
             o.addComponent<Rigidbody>().setMass(1200);
             DriveWorld::chassis(o, {1.8f, 0.6f, 4.2f}, {0, 0.75f, 0});
             SceneObject& plate = o.engine().instantiateEmpty("Underbody", &o.transform());
             // The plate spans heights 0.395 to 0.445, just below the chassis, whose underside is
             // at 0.75 - 0.3 = 0.45. Rays that took this part of the car for ground would leave
             // the car at a wrong height.
             DriveWorld::chassis(plate, {1.8f, 0.05f, 4.2f}, {0, 0.42f, 0});
             o.addComponent<CarController>();
         }},
    };
    for (const Build& b : builds) {
        SCOPED_TRACE(b.name);
        DriveWorld w;
        SceneObject& o = w.object("Car", {0, 0, 0}, b.parts);
        w.seconds(2);
        CarController& car = *o.getComponent<CarController>();
        // The car's origin is at ground level when it rests on its wheels, so height 0 is right
        // for each of the builds.
        EXPECT_NEAR(o.transform().position().y, 0, 0.01f);
        for (std::size_t i = 0; i < car.wheelCount(); ++i) EXPECT_NEAR(car.wheelPose(i).position.y, car.wheelRadius, 0.01f) << i;
    }
}

TEST(CarController, TheWheelsStayWhereTheyAreWhenTheChassisMoves) {
    DriveWorld w;
    CarController& car = w.car();
    w.seconds(1);
    car.getComponent<BoxCollider>()->setCenter({0, 0.9f, 0});  // the body's centre of mass moves up with it
    // Time to settle again: if the wheels were placed from the centre of mass, the car would now
    // come to rest at a different height.
    w.seconds(2);
    EXPECT_NEAR(car.transform().position().y, 0, 0.01f);
    EXPECT_NEAR(car.wheelPose(0).position.y, car.wheelRadius, 0.01f);
}

TEST(CarController, TheWheelsComeBackWithTheBody) {
    for (const bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object switched off" : "rigid body disabled");
        DriveWorld w;
        CarController& car = w.car();
        Rigidbody& body = *car.getComponent<Rigidbody>();
        w.seconds(1);
        wholeObject ? car.object().setActive(false) : body.setEnabled(false);
        // Moved by its transform while it is out of the simulation. It must stay at height 1
        // during the next half second and come down when it rejoins.
        car.transform().setPosition({0, 1, 0});
        w.seconds(0.5f);
        EXPECT_FALSE(car.wheelGrounded(0));
        // The wheels hang from a point 0.52 above the car's origin, lowered by the suspension's
        // rest length. With a rest length of 0.2 that would be 1 + 0.52 - 0.2 = 1.32.
        EXPECT_NEAR(car.wheelPose(0).position.y, 1 + 0.52f - car.suspensionRestLength, 1e-4f);  // hanging free
        wholeObject ? car.object().setActive(true) : body.setEnabled(true);
        w.seconds(2);
        EXPECT_TRUE(car.wheelGrounded(0));
        EXPECT_NEAR(car.transform().position().y, 0, 0.01f);
    }
}

TEST(CarController, ParkedItFallsAsleepAndTheThrottleWakesIt) {
    DriveWorld w;
    CarController& car = w.car();
    w.seconds(4);
    // An assertion that stops the test, since waking up would prove nothing if the car had never
    // slept.
    ASSERT_TRUE(car.getComponent<Rigidbody>()->isSleeping());
    const Vec3 parked = car.transform().position();
    car.canControl = true;
    // The test makes no call to wake the body, so the controller has to do it when the throttle is
    // applied; a sleeping body would otherwise stay where it is.
    w.hold(1);
    w.seconds(1);
    EXPECT_GT(car.speed(), 5);
    EXPECT_GT(car.transform().position().z, parked.z + 1);
}

TEST(CarController, ItsWheelsStandOnWhatItCollidesWith) {
    struct Slab {
        const char* name;
        std::function<void(DriveWorld&, SceneObject&)> make;
        float restingHeight;
    };
    // The slab's top is at 0.1 + 0.1 = 0.2, where the car starts. A solid slab keeps it there; in
    // the other two cases the car must sink through to the ground at 0.
    const std::vector<Slab> slabs{
        {"solid", [](DriveWorld&, SceneObject&) {}, 0.2f},
        {"trigger", [](DriveWorld&, SceneObject& s) { s.getComponent<BoxCollider>()->setIsTrigger(true); }, 0},
        {"on a layer the car ignores",
         [](DriveWorld& w, SceneObject& s) {
             s.setLayer(9);
             // Collision is switched off for the pair of layers 0 and 9. The wheels' rays have to
             // respect that as well, or the car would hover on a slab its body passes through.
             w.world.setLayerCollision(0, 9, false);
         },
         0},
    };
    for (const Slab& slab : slabs) {
        SCOPED_TRACE(slab.name);
        DriveWorld w;
        SceneObject& s = w.staticBox("Slab", {0, 0.1f, 0}, {10, 0.2f, 10});
        slab.make(w, s);
        CarController& car = w.car({0, 0.2f, 0});
        w.seconds(2);
        EXPECT_NEAR(car.transform().position().y, slab.restingHeight, 0.01f);
        // True for all three slabs, as the wheels end up on either the slab or the ground.
        EXPECT_TRUE(car.wheelGrounded(0));
    }
}

TEST(CarController, AKinematicBodyIsNotDrivenAndStaysFinite) {
    DriveWorld w;
    // It starts 0.1 above its usual resting height, so both a fall and a drive forward would show
    // in the position.
    CarController& car = w.car({0, 0.1f, 0}, [](SceneObject& o) { o.getComponent<Rigidbody>()->setIsKinematic(true); });
    car.canControl = true;
    w.hold(1, 1);
    w.seconds(1);
    expectNear(car.transform().position(), {0, 0.1f, 0});
    // The wheel positions are not fixed here, just required to be finite numbers.
    for (std::size_t i = 0; i < car.wheelCount(); ++i) EXPECT_TRUE(allFinite(car.wheelPose(i).position)) << i;
}

TEST(CarController, WithoutABodyOrAWorldItSaysSoAndDoesNothing) {
    {
        DriveWorld w;
        SceneObject& o = w.object("Car", {0, 0, 0}, [](SceneObject& o) { o.addComponent<CarController>(); });
        w.seconds(0.5f);
        EXPECT_TRUE(w.engine.log().contains("Car: CarController needs a Rigidbody on its object and a PhysicsWorld system"));
        // With no body to hang them on, no wheels exist, so code that loops up to wheelCount()
        // does nothing.
        EXPECT_EQ(o.getComponent<CarController>()->wheelCount(), 0u);
    }
    TestEngine e;  // no PhysicsWorld
    SceneObject& o = e.instantiateEmpty("Car");
    // Switched off until both components are on it, so the body is present when the controller
    // starts and the missing world is the one thing left to complain about.
    o.setActive(false);
    o.addComponent<Rigidbody>();
    o.addComponent<CarController>();
    o.setActive(true);
    e.frames(3);
    EXPECT_TRUE(e.log().contains("CarController needs a Rigidbody on its object and a PhysicsWorld system"));
}

TEST(CarController, AWheelOfNoSizeIsGivenOneSoTheForcesStayFinite) {
    DriveWorld w;
    // A rolling wheel turns by distance divided by radius, so a radius of 0 would mean dividing by
    // zero.
    CarController& car = w.car({0, 0, 0}, [](SceneObject& o) { o.getComponent<CarController>()->wheelRadius = 0; });
    EXPECT_TRUE(w.engine.log().contains("CarController.wheelRadius 0.000000 is too small"));
    car.canControl = true;
    w.hold(1);
    // The car has to be driven, not just parked, for the wheels to roll and a bad radius to spread
    // into position and speed.
    w.seconds(1);
    EXPECT_TRUE(allFinite(car.transform().position()));
    EXPECT_TRUE(std::isfinite(car.speed()));
}

}  // namespace
