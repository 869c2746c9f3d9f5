#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsLink.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;

// One wheel of a raycast vehicle. Positions are in the local space of the body's object (metres, unscaled).
struct WheelSetup {
    Vec3 mount{0, 0, 0};               // where the suspension meets the body; the wheel hangs straight below
    float radius = 0.34f;
    float suspensionRestLength = 0.3f;  // the longest the suspension gets; it can compress all the way
    float suspensionStiffness = 20;     // spring force per metre of compression, per kilogram of the body
    float suspensionDamping = 3;        // damper force per metre per second, per kilogram of the body
    float grip = 2;                     // the tyre slides once it pushes harder than grip times its load
    float rollInfluence = 0.1f;         // 0..1: how much the sideways grip rolls the body over
};

// What a wheel is told to do, at its contact with the ground.
struct WheelDrive {
    float driveForce = 0;    // newtons; positive pushes the body forward (its +Z)
    float brakeForce = 0;    // newtons at most, against the wheel's rolling; ignored while driveForce is not 0
    float steerDegrees = 0;  // about the body's up; positive turns right
};

// Turns a rigid body into a vehicle on Bullet's raycast wheels. At the start of every physics step each
// wheel casts a ray from its mount down through the broad phase (seeing what the body collides with,
// never the body itself or triggers), and its suspension, drive, brake and tyre grip push the body at the
// contact; the step then integrates those pushes with gravity and the contacts. The wheels work while the
// body is dynamic, awake and in the world, and follow it when it leaves and rejoins the world. A drive force
// wakes a sleeping body. The vehicle must not outlive the world or the body's object.
class RaycastVehicle {
public:
    RaycastVehicle(PhysicsWorld& world, Rigidbody& body, std::vector<WheelSetup> wheels);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    std::size_t wheelCount() const { return wheels_.size(); }
    // Holds until set again.
    void setDrive(std::size_t wheel, const WheelDrive& drive);
    // Whether the wheel's ray found the ground in the last step.
    bool grounded(std::size_t wheel) const;
    // The wheel's centre and rotation in world space: the body's rotation turned by the steering about its
    // up, then by the wheel's roll about its axle (+X; positive rolls forward). Outside the world the wheel
    // hangs at the suspension's rest length.
    Pose wheelPose(std::size_t wheel) const;

    struct Bullet;  // the Bullet vehicle while the body is in the world

private:
    friend class PhysicsWorld;

    void attach();
    void detach();
    // Called by the world before Bullet's step, so the wheels' impulses join gravity and the contacts in it.
    void step(float dt);
    // Fits the wheels to the body's frame as it is now and hands Bullet their drive for a step of dt.
    void prepare(float dt);
    bool isOn(const Rigidbody& body) const { return body_.get() == &body; }
    Pose bodyPose() const;

    PhysicsWorld& world_;
    Ref<Rigidbody> body_;
    const Transform& frame_;  // the body's object, for poses once the body is gone
    std::vector<WheelSetup> wheels_;
    std::vector<WheelDrive> drives_;
    std::unique_ptr<Bullet> bt_;
};

}  // namespace engine
