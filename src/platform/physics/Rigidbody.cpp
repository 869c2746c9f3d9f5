/*
 * Keeps a component's physical settings and carries them into a Bullet body, which exists only
 * while body_ is set. The setters store the value first and touch Bullet only if the body is
 * there; velocities and poses are read from Bullet when it is, otherwise from the stored fields or
 * the transform. Bullet's frame differs from the object's by offset_, so poses are converted on
 * the way in and out. A kinematic move waits in moveTarget_, while a dynamic one teleports at
 * once.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collider.h"

namespace engine {

namespace {
constexpr float sleepLinearSpeed = 0.1f;   // m/s, below which a body may fall asleep
constexpr float sleepAngularSpeed = 0.1f;  // rad/s

btVector3 freeAxes(const std::array<bool, 3>& frozen) { return {frozen[0] ? 0.f : 1.f, frozen[1] ? 0.f : 1.f, frozen[2] ? 0.f : 1.f}; }

// Bullet damps by (1 - d)^dt each step; this d gives the per-step factor max(0, 1 - drag * dt).
float bulletDamping(float drag, float dt) {
    // Written as a negation so that NaN also ends up as no damping.
    if (!(drag > 0)) return 0;
    const float keep = 1.0f - drag * dt;
    // With drag 2 and dt 0.02, keep is 0.96 and d is 1 - 0.96^50, about 0.87; Bullet's (1 -
    // d)^0.02 then gives 0.96 back. With drag 60, keep is -0.2, so d is 1 and the velocity is gone
    // after one step.
    return keep <= 0 ? 1.0f : 1.0f - std::pow(keep, 1.0f / dt);
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::awake() {
    world_ = engine().system<PhysicsWorld>();
    if (!world_) engine().log().error(object().path() + ": Rigidbody without a PhysicsWorld system; it does nothing");
}

void Rigidbody::onEnable() {
    if (world_) world_->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_ && body_) world_->removeBody(*this);
}

// Gate for every motion vector: a NaN or infinity passed on would spread through the body's state,
// so the callers return on false. `what` names the calling method in the log.
bool Rigidbody::acceptsMotion(const char* what, const Vec3& v) const {
    if (finite(v)) return true;
    engine().log().error(object().path() + ": Rigidbody." + what + " with a value that is not finite; ignored");
    return false;
}

// ---- settings ----

void Rigidbody::setMass(float mass) {
    // NaN <= 0 is false, so the finite test is needed to turn NaN away.
    if (!std::isfinite(mass) || mass <= 0) {
        engine().log().error(object().path() + ": Rigidbody.setMass needs a mass above 0; ignored");
        return;
    }
    mass_ = mass;
    // The inertia depends on the mass, so both are set again together; this also wakes a dynamic
    // body.
    if (body_) applyMotionType();
}

void Rigidbody::setDrag(float drag) {
    if (!std::isfinite(drag)) return;
    drag_ = std::max(drag, 0.0f);
    // Bullet's damping value depends on the step length, so it is worked out for the fixed step.
    if (body_) applyDamping(engine().time().fixedDeltaTime);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!std::isfinite(drag)) return;
    angularDrag_ = std::max(drag, 0.0f);
    if (body_) applyDamping(engine().time().fixedDeltaTime);
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (!body_) return;
    applyGravity();
    // Bullet does not move a sleeping body, so without this it would hang in place after gravity
    // comes on.
    body_->activate();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // A target left by the kinematic mode must not be carried out after the switch.
    moveTarget_.reset();
    if (body_) world_->refreshBody(*this);
}

void Rigidbody::setFreezePosition(const std::array<bool, 3>& axes) {
    freezePosition_ = axes;
    if (body_) applyFactors();
}

void Rigidbody::setFreezeRotation(const std::array<bool, 3>& axes) {
    freezeRotation_ = axes;
    if (body_) applyFactors();
}

void Rigidbody::applyMotionType() {
    btRigidBody& b = *body_;
    // Both bits are cleared first, so nothing of the previous motion type survives a switch.
    const int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        b.setMassProps(0, btVector3(0, 0, 0));  // marks the body static; the flags below make it kinematic
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(DISABLE_DEACTIVATION);
        link_.flags = PhysicsLink::Moving;
    } else {
        b.setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
        // It has to be forced: plain setActivationState cannot leave the DISABLE_DEACTIVATION that
        // the kinematic branch sets.
        b.forceActivationState(ACTIVE_TAG);
        link_.flags = PhysicsLink::Moving | PhysicsLink::Dynamic;
    }
    // The world-space inertia is derived from the local one and the rotation, so it is stale once
    // the mass properties change.
    b.updateInertiaTensor();
    b.setSleepingThresholds(sleepLinearSpeed, sleepAngularSpeed);
}

void Rigidbody::applyGravity() {
    btRigidBody& b = *body_;
    if (useGravity_ && !isKinematic_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(toBt(world_->gravity()));
    } else {
        // The flag keeps the Bullet world from giving the body its own gravity, which it otherwise
        // does when the body is added or the world's gravity changes.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::applyDamping(float dt) { body_->setDamping(bulletDamping(drag_, dt), bulletDamping(angularDrag_, dt)); }

void Rigidbody::applyFactors() {
    body_->setLinearFactor(freeAxes(freezePosition_));
    body_->setAngularFactor(freeAxes(freezeRotation_));
}

// ---- motion ----

Vec3 Rigidbody::velocity() const { return body_ ? toVec(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!acceptsMotion("setVelocity", v)) return;
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (isKinematic_) return;
    // Bullet applies the factors to forces but not to a velocity set directly. With y frozen, (1,
    // 2, 3) becomes (1, 0, 3).
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    body_->activate();
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toVec(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!acceptsMotion("setAngularVelocity", w)) return;
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    body_->setAngularVelocity(toBt(w) * body_->getAngularFactor());
    body_->activate();
}

// Undoes placeBody, which stores the object pose times offset_.
Pose Rigidbody::objectPose() const { return toPose(body_->getWorldTransform()) * inverse(offset_); }

Pose Rigidbody::currentPose() const {
    // A transform that still matches synced_ has not been moved by hand, so the simulation's pose
    // counts; otherwise the transform's does.
    const Pose set = worldPose(transform()).pose;
    return samePose(set, synced_) ? objectPose() : set;
}

Vec3 Rigidbody::position() const { return body_ ? currentPose().position : transform().position(); }
Quat Rigidbody::rotation() const { return body_ ? currentPose().rotation : transform().rotation(); }

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!acceptsMotion("addForce", force) || !body_ || isKinematic_) return;
    // The mass-independent modes are scaled up because Bullet divides by the mass: at mass 2, a
    // velocity change of 3 becomes an impulse of 6.
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(toBt(force)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(toBt(force * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(toBt(force)); break;
        case ForceMode::VelocityChange: body_->applyCentralImpulse(toBt(force * mass_)); break;
    }
    body_->activate();
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    if (!acceptsMotion("addRelativeForce", force)) return;
    addForce(rotation() * force, mode);
}

// Multiplies by the inertia tensor, which is diagonal only in the body's frame: v is turned into
// that frame, divided by the inverse inertia and turned back. An inverse of 0.5 turns 3 into 6; an
// inverse of 0 gives 0 rather than a division by zero.
Vec3 Rigidbody::worldInertiaTimes(const Vec3& v) const {
    const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * toBt(v);
    const btVector3& inverseInertia = body_->getInvInertiaDiagLocal();
    for (int i = 0; i < 3; ++i) local[i] = inverseInertia[i] > 0 ? local[i] / inverseInertia[i] : 0;
    return toVec(basis * local);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!acceptsMotion("addTorque", torque) || !body_ || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(toBt(torque)); break;
        case ForceMode::Acceleration: body_->applyTorque(toBt(worldInertiaTimes(torque))); break;
        case ForceMode::Impulse: body_->applyTorqueImpulse(toBt(torque)); break;
        case ForceMode::VelocityChange: body_->applyTorqueImpulse(toBt(worldInertiaTimes(torque))); break;
    }
    body_->activate();
}

void Rigidbody::placeBody(const Pose& objectPose, bool teleport) {
    const btTransform t = toBt(objectPose * offset_);
    body_->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from the distance to this transform, so moving
    // both leaves none.
    if (teleport) body_->setInterpolationWorldTransform(t);
    // Until its box is refreshed, the broad phase would still find the body at the old place.
    if (body_->isInWorld()) world_->bt_->world.updateSingleAabb(body_.get());
}

void Rigidbody::teleport(const Pose& pose) {
    placeBody(pose, true);
    transform().setPositionAndRotation(pose.position, pose.rotation);
    // Read back after the write, so that rounding inside the transform is not mistaken for a move
    // by hand.
    synced_ = worldPose(transform()).pose;
    syncedMark_ = transform().changeMark();
    body_->activate();
}

void Rigidbody::movePosition(const Vec3& position) {
    if (!acceptsMotion("movePosition", position)) return;
    if (!body_) {
        transform().setPosition(position);
    } else if (isKinematic_) {
        // The other half of a waiting target is kept, so movePosition and moveRotation before the
        // same step combine in either order.
        moveTarget_ = Pose{position, moveTarget_ ? moveTarget_->rotation : rotation()};
    } else {
        teleport({position, rotation()});
    }
}

void Rigidbody::moveRotation(const Quat& rotation) {
    // A quaternion of almost no length has no direction to normalize.
    if (!finite(rotation) || glm::length(rotation) < 1e-6f) {
        engine().log().error(object().path() + ": Rigidbody.moveRotation with a rotation that is not finite; ignored");
        return;
    }
    const Quat q = glm::normalize(rotation);
    if (!body_) {
        transform().setRotation(q);
    } else if (isKinematic_) {
        moveTarget_ = Pose{moveTarget_ ? moveTarget_->position : position(), q};
    } else {
        teleport({position(), q});
    }
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
    if (body_ && !isKinematic_) body_->activate();
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_).field("drag", &Rigidbody::drag_).field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_).field("isKinematic", &Rigidbody::isKinematic_)
        .field("velocity", &Rigidbody::velocity_).field("angularVelocity", &Rigidbody::angularVelocity_)
        .field("freezePosition", &Rigidbody::freezePosition_).field("freezeRotation", &Rigidbody::freezeRotation_);
}

}  // namespace engine
