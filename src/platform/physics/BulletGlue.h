#pragma once
// Internal to the physics module: the Bullet side of PhysicsWorld and the conversions between our types
// and Bullet's. Nothing outside src/platform/physics includes this.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "platform/physics/PhysicsLink.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline Pose toPose(const btTransform& t) { return {toVec(t.getOrigin()), toQuat(t.getRotation())}; }

inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

inline Pose operator*(const Pose& a, const Pose& b) { return {a.position + a.rotation * b.position, a.rotation * b.rotation}; }
inline Pose inverse(const Pose& p) {
    const Quat r = glm::inverse(p.rotation);
    return {r * -p.position, r};
}
// Bit for bit: a pose set again to the same value is no change, a NaN pose is not one forever.
bool samePose(const Pose& a, const Pose& b);
bool sameVec(const Vec3& a, const Vec3& b);

// An object's world pose and scale, composed the way Transform composes them, in one walk up the parents.
struct WorldPose {
    Pose pose;
    Vec3 scale{1, 1, 1};
};
WorldPose worldPose(const Transform& t);

// The collision group bit of a layer (a layer outside 0..31 counts as 0).
inline std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 1u; }

inline PhysicsLink* linkOf(const btCollisionObject* o) { return static_cast<PhysicsLink*>(o->getUserPointer()); }
inline PhysicsLink* linkOf(const btBroadphaseProxy* p) {
    return linkOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Pairs Bullet looks at: layers that collide, never two parts of one rigid body, and only pairs that can
// move or report something: a dynamic body on one side, or a trigger with a moving collider.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Sets the friction and bounciness of every contact from the colliders' materials just before the solver
// runs, so material changes take effect at the next step.
class MaterialWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void solveConstraints(btContactSolverInfo& info) override;
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    MaterialWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btEmptyShape emptyShape;           // the shape of a rigid body without solid colliders
    btSphereShape querySphere{1};
    btCollisionObject queryObject;     // stands in for query shapes; never added to the world

    Bullet();
};

}  // namespace engine
