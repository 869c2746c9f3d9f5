/*
 * Turns the player's input into a drive force, a brake force and a steering angle for each wheel.
 * awake() asks the subclass for its wheels and builds vehicle_ from them. Each fixed step then
 * runs command(), which weighs the input against the speed, and passes the result to apply(),
 * which splits it over the wheels. vehicle_ stays null if awake() finds no Rigidbody or
 * PhysicsWorld, so fixedUpdate(), onDisable() and wheelCount() test it first.
 */
#include "platform/vehicles/WheeledVehicle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr float kmhPerMs = 3.6f;
constexpr float throttleFade = 5;  // km/h below maxSpeed over which the throttle fades out
constexpr float standstill = 1;    // km/h; slower than this, pushing against the motion drives
constexpr KeyCode brakeKey = KeyCode::Space;
constexpr float smallestWheel = 0.01f;  // m; a wheel of no size would turn its torque into infinite force
constexpr float gravity = 9.81f;
// The sharpest turn steering allows pulls sideways with this share of what the tyres' grip holds, so a
// full turn at speed bends the path instead of spinning the vehicle.
constexpr float turnGrip = 0.45f;

// From the rearmost to the frontmost wheel.
float wheelBaseOf(const std::vector<VehicleWheel>& wheels) {
    auto byZ = [](const VehicleWheel& a, const VehicleWheel& b) { return a.setup.mount.z < b.setup.mount.z; };
    auto [rear, front] = std::minmax_element(wheels.begin(), wheels.end(), byZ);
    // With no wheels both iterators equal end(), so emptiness is tested before they are
    // dereferenced. The motorbike's default mounts at z 0.7 and -0.7 give 1.4 m.
    return wheels.empty() ? 0 : front->setup.mount.z - rear->setup.mount.z;
}
}  // namespace

WheeledVehicle::~WheeledVehicle() = default;

void WheeledVehicle::awake() {
    input_ = engine().system<TouchInput>();
    PhysicsWorld* world = engine().system<PhysicsWorld>();
    Rigidbody* rb = getComponent<Rigidbody>();
    if (!world || !rb) {
        engine().log().error(object().path() + ": " + std::string(typeName()) +
                             " needs a Rigidbody on its object and a PhysicsWorld system; it does nothing");
        return;
    }
    body_ = rb;
    // wheels_ keeps the order of the setups handed to RaycastVehicle, because apply() uses one
    // index for both.
    wheels_ = wheels();
    wheelBase_ = wheelBaseOf(wheels_);
    std::vector<WheelSetup> setups;
    for (const VehicleWheel& w : wheels_) setups.push_back(w.setup);
    vehicle_ = std::make_unique<RaycastVehicle>(*world, *rb, std::move(setups));
}

void WheeledVehicle::onDisable() {
    if (vehicle_) apply({0, brakeTorque, 0});
}

void WheeledVehicle::fixedUpdate() {
    if (vehicle_) apply(command());
}

WheeledVehicle::Command WheeledVehicle::command() const {
    if (!canControl || !input_) return {0, brakeTorque, 0};
    const float v = speed();
    const float throttle = std::clamp(input_->getAxis(Axis::Vertical), -1.0f, 1.0f);
    const float steer = std::clamp(input_->getAxis(Axis::Horizontal), -1.0f, 1.0f) * steerLimit(v);
    if (input_->getKey(brakeKey)) return {0, brakeTorque, steer};
    // Throttle and speed have opposite signs, so the throttle brakes in proportion: at 30 km/h a
    // throttle of -0.5 gives half of brakeTorque. Within 1 km/h of rest it falls through and
    // drives, which lets the vehicle change direction.
    if (throttle * v < 0 && std::abs(v) > standstill) return {0, std::abs(throttle) * brakeTorque, steer};
    const float along = throttle >= 0 ? v : -v;  // the speed in the direction the throttle pushes
    // With maxSpeed 220 the throttle is whole up to 215 km/h, half at 217.5 and gone from 220 on.
    // A speed against the throttle makes `along` negative, which leaves the fade at 1.
    const float fade = math::clamp01((maxSpeed - along) / throttleFade);
    return {throttle * motorTorque * fade, 0, steer};
}

float WheeledVehicle::steerLimit(float speedKmh) const {
    const float v = speedKmh / kmhPerMs;
    // Turning at angle a with wheel base L pulls sideways with v² tan(a) / L.
    const float holdable = glm::degrees(std::atan(wheelBase_ * turnGrip * grip * gravity / std::max(v * v, 1e-6f)));
    return std::min(maxSteerAngle, holdable);
}

void WheeledVehicle::apply(const Command& c) {
    const auto driven =
        static_cast<float>(std::count_if(wheels_.begin(), wheels_.end(), [](const VehicleWheel& w) { return w.driven; }));
    const auto all = static_cast<float>(wheels_.size());
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const VehicleWheel& w = wheels_[i];
        WheelDrive d;
        // Torque divided by radius is the force at the tyre: 2000 N·m over four driven wheels of
        // 0.34 m gives about 1471 N each. If no wheel is driven, the division by `driven` is not
        // reached.
        d.driveForce = w.driven ? c.motorTorque / driven / w.setup.radius : 0;
        d.brakeForce = c.brakeTorque / all / w.setup.radius;
        d.steerDegrees = w.steered ? c.steerAngle : 0;
        vehicle_->setDrive(i, d);
    }
}

float WheeledVehicle::speed() const {
    const Rigidbody* rb = body_.get();
    if (!rb) return 0;
    // Projecting the velocity on the forward axis leaves out sideways sliding and keeps the sign
    // for reversing; 10 m/s straight ahead reads 36.
    return kmhPerMs * glm::dot(rb->velocity(), rb->rotation() * math::forward);
}

std::size_t WheeledVehicle::wheelCount() const { return vehicle_ ? vehicle_->wheelCount() : 0; }

// Pass an index below wheelCount(), which is 0 until vehicle_ exists; the same holds for
// wheelGrounded().
Pose WheeledVehicle::wheelPose(std::size_t wheel) const { return vehicle_->wheelPose(wheel); }

bool WheeledVehicle::wheelGrounded(std::size_t wheel) const { return vehicle_->grounded(wheel); }

WheelSetup WheeledVehicle::wheelAt(const Vec3& mount) const {
    WheelSetup w;
    w.mount = mount;
    w.radius = wheelRadius;
    // Written as a negated >= so that a NaN radius is replaced too.
    if (!(wheelRadius >= smallestWheel)) {
        engine().log().warning(object().path() + ": " + std::string(typeName()) + ".wheelRadius " +
                               std::to_string(wheelRadius) + " is too small; using " + std::to_string(smallestWheel));
        w.radius = smallestWheel;
    }
    w.suspensionRestLength = suspensionRestLength;
    w.suspensionStiffness = suspensionStiffness;
    w.suspensionDamping = suspensionDamping;
    w.grip = grip;
    return w;
}

void WheeledVehicle::describe(TypeBuilder<WheeledVehicle>& t) {
    t.field("canControl", &WheeledVehicle::canControl).field("maxSpeed", &WheeledVehicle::maxSpeed)
        .field("maxSteerAngle", &WheeledVehicle::maxSteerAngle).field("motorTorque", &WheeledVehicle::motorTorque)
        .field("brakeTorque", &WheeledVehicle::brakeTorque).field("wheelRadius", &WheeledVehicle::wheelRadius)
        .field("suspensionRestLength", &WheeledVehicle::suspensionRestLength)
        .field("suspensionStiffness", &WheeledVehicle::suspensionStiffness)
        .field("suspensionDamping", &WheeledVehicle::suspensionDamping).field("grip", &WheeledVehicle::grip);
}

}  // namespace engine
