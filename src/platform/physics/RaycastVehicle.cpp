#include "platform/physics/RaycastVehicle.h"

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr btScalar fullTurn = btScalar(2 * 3.14159265358979);

// A wheel's ray: the closest hit among what the chassis collides with, never the chassis or a trigger.
struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* chassis;

    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& body)
        : ClosestRayResultCallback(from, to), chassis(&body) {
        const btBroadphaseProxy* proxy = body.getBroadphaseHandle();
        m_collisionFilterGroup = proxy->m_collisionFilterGroup;
        m_collisionFilterMask = proxy->m_collisionFilterMask;
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        if (p->m_clientObject == chassis || (linkOf(p)->flags & PhysicsLink::Trigger)) return false;
        return ClosestRayResultCallback::needsCollision(p);
    }
};

// Bullet's default raycaster only reports rigid bodies, while our static colliders are plain collision
// objects; it would also stop at triggers.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btCollisionWorld& world, const btRigidBody& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        WheelRay ray(from, to, chassis_);
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    const btRigidBody& chassis_;
};

// Bullet's wheel friction weighs the body's inertia about every axis, also those the body may not turn
// about, and so corrects far too little sideways slip on a body kept upright (it drifts through its turns).
// While it lives the body's inertia about its frozen axes counts as infinite.
class FrozenAxesInertia {
public:
    explicit FrozenAxesInertia(btRigidBody& body) : body_(body), saved_(body.getInvInertiaDiagLocal()) {
        const btVector3& freeWorld = body.getAngularFactor();
        if (freeWorld == btVector3(1, 1, 1)) return;
        // How far each body axis lies along world axes the body may turn about.
        const btMatrix3x3& r = body.getWorldTransform().getBasis();
        btVector3 free;
        for (int i = 0; i < 3; ++i)
            free[i] = freeWorld.x() * r[0][i] * r[0][i] + freeWorld.y() * r[1][i] * r[1][i] +
                      freeWorld.z() * r[2][i] * r[2][i];
        body_.setInvInertiaDiagLocal(saved_ * free);
        body_.updateInertiaTensor();
        changed_ = true;
    }
    ~FrozenAxesInertia() {
        if (!changed_) return;
        body_.setInvInertiaDiagLocal(saved_);
        body_.updateInertiaTensor();
    }
    FrozenAxesInertia(const FrozenAxesInertia&) = delete;
    FrozenAxesInertia& operator=(const FrozenAxesInertia&) = delete;

private:
    btRigidBody& body_;
    btVector3 saved_;
    bool changed_ = false;
};

// Bullet's vehicle works in the body's frame (its centre of mass), which sits at the collider's offset from
// the object; the wheels are given in the object's frame.
struct WheelFrame {
    btVector3 mount, down, axle;
};

WheelFrame inBodyFrame(const WheelSetup& w, const Pose& bodyOffset) {
    const Pose toBody = inverse(bodyOffset);
    // The axle points left so that Bullet's forward (up × axle) is +Z.
    return {toBt(toBody.position + toBody.rotation * w.mount), toBt(toBody.rotation * -math::up),
            toBt(toBody.rotation * -math::right)};
}

}  // namespace

struct RaycastVehicle::Bullet {
    WheelRaycaster raycaster;
    btRaycastVehicle vehicle;

    Bullet(btCollisionWorld& world, btRigidBody& chassis)
        : raycaster(world, chassis), vehicle(btRaycastVehicle::btVehicleTuning(), &chassis, &raycaster) {
        vehicle.setCoordinateSystem(0, 1, 2);
    }
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, Rigidbody& body, std::vector<WheelSetup> wheels)
    : world_(world), body_(&body), frame_(body.transform()), wheels_(std::move(wheels)), drives_(wheels_.size()) {
    world_.addVehicle(*this);
}

RaycastVehicle::~RaycastVehicle() { world_.removeVehicle(*this); }

void RaycastVehicle::attach() {
    Rigidbody& rb = *body_;
    bt_ = std::make_unique<Bullet>(world_.bt_->world, *rb.body_);
    btRaycastVehicle& v = bt_->vehicle;
    for (const WheelSetup& w : wheels_) {
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = w.suspensionStiffness;
        tuning.m_suspensionCompression = w.suspensionDamping;
        tuning.m_suspensionDamping = w.suspensionDamping;
        tuning.m_maxSuspensionTravelCm = w.suspensionRestLength * 100;
        tuning.m_frictionSlip = w.grip;
        tuning.m_maxSuspensionForce = std::numeric_limits<btScalar>::max();  // the spring and damper decide
        const WheelFrame f = inBodyFrame(w, rb.offset_);
        btWheelInfo& info = v.addWheel(f.mount, f.down, f.axle, w.suspensionRestLength, w.radius, tuning, false);
        info.m_rollInfluence = w.rollInfluence;
    }
    v.resetSuspension();
}

void RaycastVehicle::detach() { bt_.reset(); }

void RaycastVehicle::step(float dt) {
    if (!bt_) return;
    btRaycastVehicle& v = bt_->vehicle;
    btRigidBody& chassis = *v.getRigidBody();
    // A kinematic body has no mass for the suspension to carry (Bullet would divide by zero), and a
    // sleeping one rests where it is: its wheels need no rays until it wakes.
    if (chassis.getInvMass() == 0 || !chassis.isActive()) return;
    prepare(dt);
    {
        const FrozenAxesInertia upright(chassis);
        v.updateVehicle(dt);
    }
    // The roll angle only shows the wheel turning; kept within one turn it keeps its precision.
    for (int i = 0; i < v.getNumWheels(); ++i)
        v.getWheelInfo(i).m_rotation = std::remainder(v.getWheelInfo(i).m_rotation, fullTurn);
}

void RaycastVehicle::prepare(float dt) {
    btRaycastVehicle& v = bt_->vehicle;
    const Pose& offset = body_->offset_;  // changes when colliders join or leave the body
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        btWheelInfo& info = v.getWheelInfo(static_cast<int>(i));
        const WheelFrame f = inBodyFrame(wheels_[i], offset);
        info.m_chassisConnectionPointCS = f.mount;
        info.m_wheelDirectionCS = f.down;
        info.m_wheelAxleCS = f.axle;
        const WheelDrive& d = drives_[i];
        info.m_engineForce = d.driveForce;
        info.m_brake = d.brakeForce * dt;  // Bullet takes the braking impulse of one step
        info.m_steering = glm::radians(d.steerDegrees);
    }
}

void RaycastVehicle::setDrive(std::size_t wheel, const WheelDrive& drive) {
    drives_[wheel] = drive;
    if (drive.driveForce != 0)
        if (Rigidbody* rb = body_.get()) rb->wakeUp();
}

bool RaycastVehicle::grounded(std::size_t wheel) const {
    return bt_ && bt_->vehicle.getWheelInfo(static_cast<int>(wheel)).m_raycastInfo.m_isInContact;
}

Pose RaycastVehicle::bodyPose() const {
    if (const Rigidbody* rb = body_.get()) return {rb->position(), rb->rotation()};
    return {frame_.position(), frame_.rotation()};
}

Pose RaycastVehicle::wheelPose(std::size_t wheel) const {
    const WheelSetup& w = wheels_[wheel];
    float suspension = w.suspensionRestLength;
    float rollDegrees = 0;
    if (bt_) {
        const btWheelInfo& info = bt_->vehicle.getWheelInfo(static_cast<int>(wheel));
        suspension = info.m_raycastInfo.m_suspensionLength;
        rollDegrees = glm::degrees(info.m_rotation);
    }
    const Pose body = bodyPose();
    const Vec3 centre = w.mount - math::up * suspension;
    const Quat turned = math::angleAxis(drives_[wheel].steerDegrees, math::up) * math::angleAxis(rollDegrees, math::right);
    return {body.position + body.rotation * centre, body.rotation * turned};
}

}  // namespace engine
