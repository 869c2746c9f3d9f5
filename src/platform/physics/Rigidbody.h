#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLink.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

template <class T>
class TypeBuilder;
class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the step
    Acceleration,    // metres per second squared, whatever the mass, spread over the step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

// A body the simulation moves: the colliders of its object and of its children (down to the next rigid
// body) form its shape. A kinematic body is moved by its transform or by movePosition/moveRotation and
// pushes dynamic bodies without being pushed. Frozen axes are world axes.
//
// `velocity` and `angularVelocity` set in data are the velocities the body starts with when it joins the
// world; a body that leaves the world (its object switched off) comes back at rest.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Linear drag: each step the velocity is multiplied by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    const std::array<bool, 3>& freezePosition() const { return freezePosition_; }
    void setFreezePosition(const std::array<bool, 3>& axes);
    const std::array<bool, 3>& freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(const std::array<bool, 3>& axes);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // The pose of the body's object as the simulation holds it, or as its transform was set since the last
    // step (where the next step places the body), so a move or turn never undoes a transform set by hand.
    Vec3 position() const;
    Quat rotation() const;

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A force given in the body's own axes.
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic bodies travel to the target during the next step, pushing what is in the way; dynamic
    // bodies are placed there at once.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    bool isSleeping() const;
    void wakeUp();
    bool inWorld() const { return body_ != nullptr; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsWorld;
    friend class RaycastVehicle;
    friend struct PhysicsLink;

    bool acceptsMotion(const char* what, const Vec3& v) const;
    Vec3 worldInertiaTimes(const Vec3& v) const;
    // The Bullet body's pose for an object pose; a teleport leaves no velocity behind.
    void placeBody(const Pose& objectPose, bool teleport);
    void teleport(const Pose& objectPose);
    Pose objectPose() const;
    Pose currentPose() const;
    void applyMotionType();
    void applyGravity();
    void applyDamping(float dt);
    void applyFactors();

    // What every step reads or writes comes first, so the sync and the write-back of a body touch few cache
    // lines of it.
    std::unique_ptr<btRigidBody> body_;
    std::uint64_t syncedMark_ = 0;  // the transform's change mark when synced_ was taken
    Vec3 preStepVelocity_{0, 0, 0};
    bool awakeBeforeStep_ = false;
    bool isKinematic_ = false;
    // Whether every solid is on the body's own object, and the layer they were built for: such parts change
    // only with the body's scale or that layer, so the sync of an unmoved body need not visit them.
    bool partsOnOwnObject_ = true;
    int partsLayer_ = 0;
    std::optional<Pose> moveTarget_;  // a kinematic move waiting for the next step

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    std::array<bool, 3> freezePosition_{};
    std::array<bool, 3> freezeRotation_{};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;  // only while two or more colliders form the shape
    std::vector<Collider*> solids_;              // the colliders of the shape, in compound child order
    PhysicsLink link_;
    Pose offset_;            // the Bullet body's frame in the object's frame
    Pose synced_;            // object pose last given to or taken from Bullet
};

}  // namespace engine
