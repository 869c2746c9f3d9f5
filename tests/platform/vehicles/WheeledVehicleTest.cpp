// What the car and the motorbike share: resting on their wheels, throttle, top speed, steering, braking
// and the driving input taken only while they may be controlled.
#include "DriveFixture.h"

using namespace test;

namespace {

// Each typed test runs once per vehicle type, and GoogleTest builds a new fixture for each run, so
// no driving state passes between tests. The vehicle lives inside w, which must therefore stay
// declared before the reference to it.
template <class V>
struct Driving : ::testing::Test {
    DriveWorld w;
    V& vehicle = w.template make<V>({0, 0, -150});

    // Full throttle from rest until the vehicle goes at least `kmh`.
    void driveUpTo(float kmh) {
        vehicle.canControl = true;
        w.hold(1);
        // The cap of 1000 steps ends the loop for a vehicle that never gets there; the ASSERT then
        // reports it. That ASSERT returns only from this helper, so the calling test still runs
        // on.
        for (int i = 0; i < 1000 && vehicle.speed() < kmh; ++i) w.steps(1);
        ASSERT_GE(vehicle.speed(), kmh);
    }
    Vec3 position() const { return vehicle.transform().position(); }
};

using Vehicles = ::testing::Types<CarController, MotorbikeController>;
// DriveWorld::make builds a bike for any type other than CarController, so a third type in the
// list needs its own branch there.
TYPED_TEST_SUITE(Driving, Vehicles);

TYPED_TEST(Driving, RestsOnItsWheelsWithTheBodyClearOfTheGround) {
    this->w.seconds(2);
    ASSERT_GT(this->vehicle.wheelCount(), 0u);
    for (std::size_t i = 0; i < this->vehicle.wheelCount(); ++i) {
        EXPECT_TRUE(this->vehicle.wheelGrounded(i)) << i;
        // On ground at y = 0 a resting wheel has its centre exactly one radius up.
        EXPECT_NEAR(this->vehicle.wheelPose(i).position.y, this->vehicle.wheelRadius, 0.01f) << i;
    }
    // The defaults put the origin on the ground once the suspension carries the weight.
    EXPECT_NEAR(this->position().y, 0, 0.01f);
    EXPECT_NEAR(this->vehicle.speed(), 0, 0.05f);
    EXPECT_GT(this->vehicle.transform().up().y, 0.9999f);
}

TYPED_TEST(Driving, FullThrottleDrivesStraightAheadUpToMaxSpeed) {
    this->vehicle.maxSpeed = 60;
    this->vehicle.canControl = true;
    this->w.hold(1);
    this->w.seconds(1);
    EXPECT_GT(this->vehicle.speed(), 10);
    float fastest = 0;
    // The peak is taken at every step, so a short overshoot is caught as well as the final speed.
    for (int i = 0; i < 400; ++i) {
        this->w.steps(1);
        fastest = std::max(fastest, this->vehicle.speed());
    }
    EXPECT_LE(fastest, 60.05f);
    EXPECT_GT(this->vehicle.speed(), 59);
    // The start is at z = -150, so this asks for more than 90 units of travel.
    EXPECT_GT(this->position().z, -60);  // went forward, along +Z
    EXPECT_NEAR(this->position().x, 0, 0.5f);
    EXPECT_NEAR(heading(this->vehicle), 0, 1);
}

TYPED_TEST(Driving, SteersToTheSideOfHorizontal) {
    for (const float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        // This local world hides the fixture's, giving each side a fresh straight start.
        DriveWorld w;
        auto& v = w.make<TypeParam>({0, 0, -100});
        v.canControl = true;
        w.hold(1);
        w.seconds(2);
        w.hold(0.3f, steer);
        w.seconds(2);
        // The sign of steer folds left and right together: a heading of -25 with steer -1 gives
        // 25.
        EXPECT_GT(heading(v) * steer, 20);
        EXPECT_GT(v.transform().position().x * steer, 2);
    }
}

TYPED_TEST(Driving, AFullTurnAtSpeedBendsThePathWithoutASpin) {
    this->vehicle.maxSpeed = 100;
    this->driveUpTo(95);
    this->w.hold(1, 1);
    float slowest = this->vehicle.speed();
    float worstSlip = 0;
    for (int i = 0; i < 150; ++i) {
        this->w.steps(1);
        slowest = std::min(slowest, this->vehicle.speed());
        const Vec3 v = this->vehicle.template getComponent<Rigidbody>()->velocity();
        // The sideways share of the velocity is the sine of the angle between path and nose, so
        // the limit of 0.1 is about 5.7 degrees.
        worstSlip = std::max(worstSlip, std::abs(glm::dot(v, this->vehicle.transform().right())) / glm::length(v));
    }
    EXPECT_GT(slowest, 85);
    EXPECT_LT(worstSlip, 0.1f);  // it goes where it points
    // heading() wraps at 180 degrees, so the run has to end before half a circle is turned.
    EXPECT_GT(heading(this->vehicle), 30);
}

TYPED_TEST(Driving, TheBrakeKeyBringsItToRestAndHoldsIt) {
    this->driveUpTo(40);
    // The throttle is let go first, so the stop is owed to the brake key alone.
    this->w.hold(0);
    this->w.controls.press(KeyCode::Space);
    this->w.seconds(3);
    EXPECT_NEAR(this->vehicle.speed(), 0, 0.1f);
    const Vec3 stopped = this->position();
    this->w.seconds(2);
    EXPECT_LT(glm::length(this->position() - stopped), 0.01f);
}

TYPED_TEST(Driving, PullingBackBrakesFirstThenReverses) {
    this->driveUpTo(40);
    this->w.hold(-1);
    float slowest = this->vehicle.speed();
    // Ends once the speed reaches zero, because below that the vehicle is reversing and the
    // slowing-down check no longer applies.
    for (int i = 0; i < 150 && this->vehicle.speed() > 0; ++i) {
        this->w.steps(1);
        EXPECT_LE(this->vehicle.speed(), slowest + 0.01f);  // slowing down all the way, never speeding up
        slowest = std::min(slowest, this->vehicle.speed());
    }
    this->w.seconds(3);
    EXPECT_LT(this->vehicle.speed(), -5);
}

TYPED_TEST(Driving, WithoutControlItIgnoresTheInputAndBrakesToRest) {
    // Settling on the suspension comes first, so that movement is not counted against the parked
    // position.
    this->w.seconds(1);
    const Vec3 parked = this->position();
    const float parkedHeading = heading(this->vehicle);
    this->w.hold(1, 1);
    this->w.controls.press(KeyCode::Space);
    this->w.seconds(2);
    EXPECT_LT(glm::length(this->position() - parked), 0.02f);
    EXPECT_NEAR(heading(this->vehicle), parkedHeading, 0.1f);

    // The key is released before control is given, or the brake would still be held during the
    // drive.
    this->w.controls.release(KeyCode::Space);
    this->w.hold(1);
    this->vehicle.canControl = true;
    this->w.seconds(2);
    ASSERT_GT(this->vehicle.speed(), 15);
    this->vehicle.canControl = false;  // the throttle stays held
    this->w.seconds(3);
    EXPECT_NEAR(this->vehicle.speed(), 0, 0.1f);
}

TYPED_TEST(Driving, ADisabledControllerParksOnItsWheels) {
    this->driveUpTo(30);
    this->vehicle.setEnabled(false);
    this->w.seconds(3);
    EXPECT_NEAR(this->vehicle.speed(), 0, 0.1f);
    for (std::size_t i = 0; i < this->vehicle.wheelCount(); ++i) EXPECT_TRUE(this->vehicle.wheelGrounded(i)) << i;
    EXPECT_NEAR(this->position().y, 0, 0.01f);
}

}  // namespace
