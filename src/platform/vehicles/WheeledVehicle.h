#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/RaycastVehicle.h"

namespace engine {

class Rigidbody;
class TouchInput;
template <class T>
class TypeBuilder;

// A wheel of a vehicle and its part in the drive.
struct VehicleWheel {
    WheelSetup setup;
    bool steered = false;
    bool driven = false;
};

// Base of the car and the motorbike: raycast wheels under the object's Rigidbody, driven from the touch
// input. Each fixed step while `canControl` is on, "Vertical" drives forward (backward below zero; pushed
// against the motion it brakes until the vehicle has nearly stopped), "Horizontal" steers the steered wheels
// (positive right; at speed no sharper than the tyres' grip can hold) and Space brakes with the full brake
// torque; the throttle fades out over the last 5 km/h below maxSpeed, either way. Without control (or
// without a TouchInput system), and while the component is disabled, the vehicle brakes to rest with its
// wheels straight. The wheels carry the vehicle whenever its Rigidbody is in the world.
//
// The Rigidbody must be on the object, and a PhysicsWorld added to the engine, when the component wakes;
// the wheels are read from the fields then.
class WheeledVehicle : public Component {
public:
    bool canControl = false;
    float maxSpeed = 220;       // km/h
    float maxSteerAngle = 40;   // degrees
    float motorTorque = 2000;   // N·m, over the driven wheels together
    float brakeTorque = 3000;   // N·m, over all wheels together
    float wheelRadius = 0.34f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 20;  // N/m per kilogram of the vehicle
    float suspensionDamping = 3;     // N·s/m per kilogram of the vehicle
    float grip = 2;                  // a tyre slides once it pushes harder than grip times its load

    WheeledVehicle() = default;
    ~WheeledVehicle() override;

    // Along the vehicle's forward, in km/h; negative while it goes backward.
    float speed() const;
    // 0 until the component has woken with a Rigidbody and a PhysicsWorld.
    std::size_t wheelCount() const;
    // A wheel's centre and rotation in world space (see RaycastVehicle::wheelPose).
    Pose wheelPose(std::size_t wheel) const;
    bool wheelGrounded(std::size_t wheel) const;

    void awake() override;
    void onDisable() override;
    void fixedUpdate() override;

    static void describe(TypeBuilder<WheeledVehicle>& t);

protected:
    // The vehicle's wheels, in the object's local space.
    virtual std::vector<VehicleWheel> wheels() const = 0;
    // A wheel mounted at `mount` with the tuning of the fields.
    WheelSetup wheelAt(const Vec3& mount) const;
    Rigidbody* body() const { return body_.get(); }

private:
    struct Command {
        float motorTorque = 0;
        float brakeTorque = 0;
        float steerAngle = 0;
    };
    Command command() const;
    // The steering angle the tyres hold at this speed, at most maxSteerAngle.
    float steerLimit(float speedKmh) const;
    void apply(const Command& c);

    TouchInput* input_ = nullptr;
    Ref<Rigidbody> body_;
    std::vector<VehicleWheel> wheels_;
    float wheelBase_ = 0;
    std::unique_ptr<RaycastVehicle> vehicle_;
};

}  // namespace engine
