/*
 * Runs the physics simulation on Bullet and keeps it in step with the scene. A step pushes changed
 * transforms, scales and layers into Bullet, simulates, writes the poses of moved bodies back,
 * then compares the touching pairs with those of the step before to call enter, stay and exit
 * hooks. A collider has its own Bullet object or is a part of its nearest body's shape; larger
 * changes detach it and attach it again. Bullet objects lead back to colliders and bodies through
 * a link in their user pointer, which filters, contacts and queries share.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastVehicle.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float contactOffset = 0.01f;  // surfaces closer than this touch

enum Phase { Enter, Stay, Exit };

float average(float a, float b) { return 0.5f * (a + b); }
float nonNegative(float v) { return v > 0 ? v : 0; }  // NaN reads as 0

// A plain collision object upcasts to null and counts as standing still. For a body the velocity
// includes its spin, so the point is first made relative to the centre of mass.
btVector3 pointVelocity(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* b = btRigidBody::upcast(o);
    return b ? b->getVelocityInLocalPoint(point - b->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// A body that merely wants to deactivate still counts as awake, and so does an object whose
// deactivation is disabled.
bool sleeping(const btCollisionObject* o) { return o->getActivationState() == ISLAND_SLEEPING; }

// The colliders a query may report: on its layers, and triggers only when asked.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    // A coarse test on the whole object, whose group may hold the layers of several parts;
    // collider() decides for the part that was hit. A body with parts on layers 2 and 5 has group
    // 0x24 and passes for mask 0x4, but a hit on its layer 5 part is then dropped.
    bool accepts(const btBroadphaseProxy* p) const {
        if (!(static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask)) return false;
        return triggers || !(linkOf(p)->flags & PhysicsLink::Trigger);
    }
    Collider* collider(const btCollisionObject* o, int childIndex) const {
        Collider* c = linkOf(o)->colliderAt(childIndex);
        if (!c || !(layerBit(c->object().layer()) & mask)) return nullptr;
        return triggers || !c->isTrigger() ? c : nullptr;
    }
};

// In ray tests Bullet puts the child number of a compound into m_triangleIndex, but for a mesh the
// number of the triangle. Meshes are never parts of a body, so their link names the collider
// before the number is looked at.
int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

btVector3 worldNormal(const btCollisionObject* o, const btVector3& normal, bool inWorldSpace) {
    return inWorldSpace ? normal : o->getWorldTransform().getBasis() * normal;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    // Bullet casts rays against convex shapes with its subsimplex method by default; the flag
    // selects the GJK cast instead.
    explicit ClosestRay(QueryFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accepts(p); }
    // A rejected hit returns the old fraction, so the search goes on behind it; an accepted one
    // shortens the ray. If a part on an unwanted layer is hit at 0.2, the fraction stays 1, a wall
    // at 0.5 is then kept, and a box at 0.7 no longer counts.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.collider(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        return r.m_hitFraction;
    }
};

struct RayHit {
    Collider* collider;
    float fraction;
    btVector3 normal;
};

struct AllRayHits : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RayHit> hits;

    explicit AllRayHits(QueryFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accepts(p); }
    // Hits arrive in no useful order, and a collider can appear more than once, as when the ray
    // crosses several triangles of a mesh. raycastAll sorts them by distance.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (Collider* c = filter.collider(r.m_collisionObject, childIndexOf(r.m_localShapeInfo)))
            hits.push_back({c, r.m_hitFraction, worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace)});
        return m_closestHitFraction;  // keep going
    }
};

// The fraction runs from 0 at `from` to 1 at `to`: on a ray of 20 units, 0.25 puts the hit 5 units
// along. A normal too short to normalise is given as zero, so no division by a tiny length takes
// place.
RaycastHit makeHit(Collider* c, const Vec3& from, const Vec3& to, float fraction, const btVector3& normal) {
    RaycastHit h;
    h.point = from + (to - from) * fraction;
    h.normal = normal.fuzzyZero() ? Vec3(0, 0, 0) : toVec(normal.normalized());
    h.distance = glm::length(to - from) * fraction;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
    return h;
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    QueryFilter filter;
    std::vector<Collider*>& out;
    bool firstOnly;

    OverlapCollector(const btCollisionObject* q, QueryFilter f, std::vector<Collider*>& o, bool first)
        : query(q), filter(f), out(o), firstOnly(first) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        // With firstOnly set, one find is enough and the remaining candidates are skipped before
        // their costly shape test.
        return !(firstOnly && !out.empty()) && filter.accepts(p);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The query object can be on either side of the contact, so the other side is found by
        // comparing. Its index then tells which child of a compound was touched.
        const bool otherIsSecond = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = otherIsSecond ? w1 : w0;
        Collider* c = filter.collider(other->getCollisionObject(), otherIsSecond ? index1 : index0);
        if (c && (out.empty() || out.back() != c)) out.push_back(c);
        return 0;
    }
};

struct WakeDynamicBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (linkOf(o)->flags & PhysicsLink::Dynamic) o->activate();
        return true;
    }
};

void removeFromBullet(btDiscreteDynamicsWorld& world, btCollisionObject& o) {
    if (btRigidBody* b = btRigidBody::upcast(&o))
        world.removeRigidBody(b);
    else
        world.removeCollisionObject(&o);
}

// Walks by index and reads the size anew each round, so no iterator is held across a hook. The
// active check comes right before each call, so a hook can switch off a later component. A
// standard exception is logged and the remaining components still get their call.
template <class Call>
void callHooks(Log& log, SceneObject& o, const char* hook, Call& call) {
    const auto& components = o.components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.isActiveAndEnabled()) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            log.error(std::string(c.typeName()) + "." + hook + " on " + o.path() + ": " + e.what());
        }
    }
}

}  // namespace

// ---- glue ----

bool samePose(const Pose& a, const Pose& b) {
    // Compares bits, not values. A pose that stays NaN equals itself this way and is not taken for
    // a new one on each sync, while 0 and -0 count as different, which costs no more than one
    // extra sync.
    return std::memcmp(&a.position, &b.position, sizeof(Vec3)) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof(Quat)) == 0;
}

bool sameVec(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Climbs from the transform to the root; each ancestor scales the point, then rotates it, then
// shifts it. A local position (1, 0, 0) under an unrotated parent at (0, 5, 0) with scale 2
// becomes (2, 5, 0). Scales are multiplied axis by axis, without regard to rotations in between.
WorldPose worldPose(const Transform& t) {
    WorldPose w{{t.localPosition(), t.localRotation()}, t.localScale()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        w.pose.position = p->localPosition() + p->localRotation() * (p->localScale() * w.pose.position);
        w.pose.rotation = p->localRotation() * w.pose.rotation;
        w.scale = p->localScale() * w.scale;
    }
    return w;
}

// An object with a single collider answers for any index. A body with several relies on solids_
// having the same order as the children rebuildBody put into the compound, so solids_ must not
// change without a rebuild. A body without parts gives null.
Collider* PhysicsLink::colliderAt(int childIndex) const {
    if (collider) return collider;
    if (!body || childIndex < 0 || childIndex >= static_cast<int>(body->solids_.size())) return nullptr;
    return body->solids_[childIndex];
}

// Both sides must accept the other's layers, and objects of the same body never meet. Beyond that
// a pair needs a simulated side, or a trigger and something that moves: a kinematic door is not
// tested against a static wall, but it is against a static trigger.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const PhysicsLink* la = linkOf(a);
    const PhysicsLink* lb = linkOf(b);
    if (la->body && la->body == lb->body) return false;
    const std::uint32_t either = la->flags | lb->flags;
    return (either & PhysicsLink::Dynamic) || ((either & PhysicsLink::Trigger) && (either & PhysicsLink::Moving));
}

// Bullet calls this once the contacts of the step are known and before they are solved, so what is
// written into the points here replaces the friction and restitution it combined itself.
void MaterialWorld::solveConstraints(btContactSolverInfo& info) {
    // Contacts slower than what two steps of gravity give count as resting: static friction holds them,
    // also on the step a body lands.
    const btScalar slidingSpeed = 2 * getGravity().length() * info.m_timeStep;
    btDispatcher& d = *getDispatcher();
    for (int m = 0; m < d.getNumManifolds(); ++m) {
        btPersistentManifold& manifold = *d.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold.getBody0();
        const btCollisionObject* o1 = manifold.getBody1();
        if (!d.needsResponse(o0, o1)) continue;  // a trigger's contacts never reach the solver
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            btManifoldPoint& p = manifold.getContactPoint(i);
            const Collider* c0 = linkOf(o0)->colliderAt(p.m_index0);
            const Collider* c1 = linkOf(o1)->colliderAt(p.m_index1);
            if (!c0 || !c1) continue;
            const PhysicMaterial& a = c0->material;
            const PhysicMaterial& b = c1->material;
            const float resting = average(nonNegative(a.staticFriction), nonNegative(b.staticFriction));
            const float moving = average(nonNegative(a.dynamicFriction), nonNegative(b.dynamicFriction));
            p.m_combinedFriction = resting;
            // Most materials have one friction for both, and then how fast the contact slides does not matter.
            if (moving != resting) {
                const btVector3 relative = pointVelocity(o0, p.getPositionWorldOnA()) - pointVelocity(o1, p.getPositionWorldOnB());
                // Taking away the part along the normal leaves the sliding velocity. With gravity
                // 9.81 and a step of 0.02 s the limit is 2 * 9.81 * 0.02, about 0.39 units per
                // second.
                const btVector3 tangential = relative - p.m_normalWorldOnB * relative.dot(p.m_normalWorldOnB);
                if (tangential.length2() > slidingSpeed * slidingSpeed) p.m_combinedFriction = moving;
            }
            // Capped at 1 so that a contact does not give back more speed than it took: 0.5 and 2
            // average to 1.25 and become 1.
            p.m_combinedRestitution = std::min(average(nonNegative(a.bounciness), nonNegative(b.bounciness)), 1.0f);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(info);
}

PhysicsWorld::Bullet::Bullet() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects need their boxes refreshed each step; the world refreshes the others it moves.
    world.setForceUpdateAllAabbs(false);
    queryObject.setCollisionShape(&querySphere);
}

// ---- world ----

struct PhysicsWorld::ContactRecord {
    // Once collectContacts is done, `a` is the collider that joined the world earlier, so a pair
    // has the same key whichever way round Bullet lists it.
    Collider* a;
    Collider* b;
    std::uint64_t orderA, orderB;
    Vec3 point;
    Vec3 normal;  // from b towards a
    float separation;
    bool awake;
};

struct PhysicsWorld::TouchingPair {
    Collider* a;
    Collider* b;
    // Copies from the time the pair was found. removeCollider sets a collider's own number to 0,
    // and the merge in dispatchContacts still needs the old sort keys.
    std::uint64_t orderA, orderB;
    bool trigger;
    bool awake;
    std::size_t first, count;  // its records in records_, for the step that found it
};

namespace {
// Ranks by the first number and then by the second: (2, 9) comes before (3, 1), and (3, 1) before
// (3, 4). The sort in collectContacts and the merge in dispatchContacts must use this same rule.
bool before(std::uint64_t a0, std::uint64_t b0, std::uint64_t a1, std::uint64_t b1) {
    return a0 < a1 || (a0 == a1 && b0 < b1);
}
}  // namespace

PhysicsWorld::PhysicsWorld() : engine_(&Engine::current()), bt_(std::make_unique<Bullet>()) {
    layerMasks_.fill(allLayers);
    bt_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

const btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() const { return bt_->world; }

void PhysicsWorld::warn(const std::string& text) const { engine_->log().warning(text); }

void PhysicsWorld::setGravity(const Vec3& gravity) {
    if (!finite(gravity)) {
        warn("PhysicsWorld.setGravity: the gravity is not finite; it stays as it was");
        return;
    }
    gravity_ = gravity;
    bt_->world.setGravity(toBt(gravity));
    // Bullet hands the new gravity only to awake bodies; sleeping ones get it here and wake to feel it.
    for (const BodyEntry& b : bodies_)
        if (b.body->useGravity_ && !b.body->isKinematic_) {
            b.bullet->setGravity(toBt(gravity));
            b.bullet->activate();
        }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        warn("PhysicsWorld.setLayerCollision: layers are 0 to 31");
        return;
    }
    // The bit is written on both sides to keep the table symmetric: parting layers 3 and 5 clears
    // bit 5 in mask 3 and bit 3 in mask 5.
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    refreshFilters();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return a >= 0 && a < 32 && b >= 0 && b < 32 && (layerMasks_[a] >> b & 1u);
}

// Gives the union of what the given layers meet: bits 0b110 yield layerMasks_[1] | layerMasks_[2].
// A body with parts on two layers therefore meets whatever either of them meets.
std::uint32_t PhysicsWorld::collisionMask(std::uint32_t bits) const {
    std::uint32_t mask = 0;
    for (int l = 0; l < 32; ++l)
        if (bits & (1u << l)) mask |= layerMasks_[l];
    return mask;
}

// Uses the layers that buildShape stored, not the live ones, so the group fits the shapes Bullet
// has. Without solids the result is 0.
std::uint32_t PhysicsWorld::layerBits(const Rigidbody& rb) const {
    std::uint32_t bits = 0;
    for (const Collider* c : rb.solids_) bits |= layerBit(c->layer_);
    return bits;
}

void PhysicsWorld::refreshFilters() {
    auto refilter = [&](btCollisionObject& o, std::uint32_t bits) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = static_cast<int>(bits);
        proxy->m_collisionFilterMask = static_cast<int>(bits ? collisionMask(bits) : 0);
        // Bullet keeps overlapping pairs from step to step, so new masks alone would not undo a
        // known pair. Recreating the proxy drops its pairs and has its neighbours filtered again.
        bt_->world.refreshBroadphaseProxy(&o);
    };
    for (const OwnObject& o : ownObjects_) refilter(*o.collider->object_, layerBit(o.collider->layer_));
    for (const BodyEntry& b : bodies_) {
        refilter(*b.bullet, layerBits(*b.body));
        // A sleeping body would otherwise go on resting on a floor it no longer collides with.
        if (!b.body->isKinematic_) b.bullet->activate();
    }
}

// Wakes the simulated bodies whose boxes overlap the object's box. It is needed around changes to
// things that stand still, because Bullet leaves sleeping bodies alone: a crate asleep on a floor
// would hang in the air once the floor is gone.
void PhysicsWorld::wakeBodiesNear(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    WakeDynamicBodies wake;
    bt_->broadphase.aabbTest(lo, hi, wake);
}

// ---- membership ----

void PhysicsWorld::addCollider(Collider& c) {
    // The number decides the collider's place when pairs and overlap results are sorted.
    // Rebuilding leaves it alone, so the order does not shift when a shape or scale changes.
    c.order_ = ++nextOrder_;
    attach(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.inWorld()) return;
    detach(c);
    c.shape_.reset();
    c.order_ = 0;
    // While hooks run, the pair lists are being walked, so the collider is only noted and deliver
    // skips its pairs; they are dropped when the walk ends. In both cases a removed collider's
    // pairs vanish without an exit hook.
    if (dispatching_)
        removedInDispatch_.push_back(&c);
    else
        purgePairs(c);
}

void PhysicsWorld::rebuildCollider(Collider& c) {
    if (!c.inWorld()) return;
    if (c.body_ && !c.object_ && !c.isTrigger_ && nearestBody(c) == c.body_) {
        rebuildBody(*c.body_);  // stays part of its body
        return;
    }
    // Leaving goes by what the collider has, joining by what it is now. A solid that has just
    // become a trigger has no object of its own yet, so detach takes it out of its body and attach
    // then gives it one.
    detach(c);
    attach(c);
}

// Starts at the collider's own object. A body that is not in the world is passed over, so a
// collider below a switched-off body belongs to the next one further up.
Rigidbody* PhysicsWorld::nearestBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->object().getComponent<Rigidbody>(); rb && rb->inWorld()) return rb;
    return nullptr;
}

void PhysicsWorld::attach(Collider& c) {
    // A collider that moves itself ignores bodies above it. A trigger remembers the body it moves
    // with but still gets its own object, because the no-response flag applies to a whole Bullet
    // object and would affect the solid parts too.
    Rigidbody* rb = c.movesItself() ? nullptr : nearestBody(c);
    c.body_ = rb;
    if (!rb || c.isTrigger_) {
        addOwnObject(c);
        return;
    }
    if (!c.fitsRigidbody()) {
        warn(c.object().path() + ": a " + std::string(c.typeName()) +
             " cannot be part of a rigid body; it stays out of the simulation");
        // With neither an object nor a body it keeps its order number and so remains known to the
        // world; removeBody finds it in this state and attaches it when the body is gone.
        c.body_ = nullptr;
        return;
    }
    rb->solids_.push_back(&c);
    rebuildBody(*rb);
}

void PhysicsWorld::detach(Collider& c) {
    if (c.object_) {
        removeOwnObject(c);
    } else if (Rigidbody* rb = c.body_) {
        std::erase(rb->solids_, &c);
        // Rebuilt at once so that Bullet lets go of the part's shape, which removeCollider frees
        // right after detaching.
        rebuildBody(*rb);
    }
    c.body_ = nullptr;
}

void PhysicsWorld::buildShape(Collider& c, const Vec3& scale) {
    // The old shape goes before the new one is made, because a mesh shape reads vertices that its
    // collider holds in a member. No Bullet object may still use the shape here, so callers remove
    // the object or give the body the empty shape first.
    c.shape_.reset();
    c.shape_ = c.makeShape(scale);
    c.shapeScale_ = scale;
    c.layer_ = c.object().layer();
}

void PhysicsWorld::addOwnObject(Collider& c) {
    const WorldPose w = worldPose(c.transform());
    buildShape(c, w.scale);
    // If makeShape gives nothing, the collider stays in the world without an object until it is
    // attached again.
    if (!c.shape_) return;
    const bool moving = c.movesItself() || c.body_;
    std::unique_ptr<btCollisionObject> object;
    if (c.movesItself()) {
        // A kinematic Bullet body, so the bodies it walks into feel its velocity.
        object = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, c.shape_.get()));
    } else {
        object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(c.shape_.get());
    }
    int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Bullet skips a pair when both sides are asleep and, as set up here, refreshes the boxes of
    // awake objects only. So whatever may move never sleeps, while a static object counts as
    // asleep and adds no work beside a sleeping body.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    c.link_ = {&c, c.body_, (moving ? PhysicsLink::Moving : 0u) | (c.isTrigger_ ? PhysicsLink::Trigger : 0u)};
    // Bullet keeps this address, so link_ must stay where it is for as long as the object lives.
    object->setUserPointer(&c.link_);
    c.object_ = std::move(object);
    // Placed before it is added, so Bullet computes its first box at the right spot. Without a
    // broadphase proxy the call neither wakes bodies nor updates a box.
    placeOwnObject(c, w.pose, true);

    const std::uint32_t bits = layerBit(c.layer_);
    const int mask = static_cast<int>(collisionMask(bits));
    if (btRigidBody* body = btRigidBody::upcast(c.object_.get()))
        bt_->world.addRigidBody(body, static_cast<int>(bits), mask);
    else
        bt_->world.addCollisionObject(c.object_.get(), static_cast<int>(bits), mask);
    ownObjects_.push_back({&c, &c.transform(), &c.object(), c.syncedMark_, c.layer_});
    if (!moving) wakeBodiesNear(*c.object_);
}

void PhysicsWorld::removeOwnObject(Collider& c) {
    btCollisionObject& o = *c.object_;
    if (!(c.link_.flags & PhysicsLink::Moving)) wakeBodiesNear(o);
    removeFromBullet(bt_->world, o);
    c.object_.reset();
    std::erase_if(ownObjects_, [&](const OwnObject& o) { return o.collider == &c; });
}

void PhysicsWorld::placeOwnObject(Collider& c, const Pose& objectPose, bool teleport) {
    // Noted even if the pose is refused below, so a bad pose is reported once and not on each
    // step.
    c.synced_ = objectPose;
    c.syncedMark_ = c.transform().changeMark();
    if (!finite(objectPose.position) || !finite(objectPose.rotation)) {
        warn(c.object().path() + ": the pose is not finite; its " + std::string(c.typeName()) + " stays where it was");
        return;
    }
    btCollisionObject& o = *c.object_;
    const bool inBullet = o.getBroadphaseHandle() != nullptr;
    // A static object that is moved wakes the bodies at its old place, which may have lost their
    // support, and those at its new place, which it may now touch.
    const bool wakes = inBullet && !(c.link_.flags & PhysicsLink::Moving);
    if (wakes) wakeBodiesNear(o);
    // The centre is scaled first and then turned and shifted with the object: a centre of (0, 1,
    // 0) at scale 2 lies 2 units along the object's own y axis.
    const btTransform t = toBt(objectPose * Pose{c.center_ * c.shapeScale_, Quat(1, 0, 0, 0)});
    o.setWorldTransform(t);
    // Bullet takes a kinematic body's velocity from the gap between this transform and the current
    // one. Setting both makes the move a jump without velocity; otherwise a move of 0.1 in a step
    // of 0.02 s counts as 5 units per second.
    if (teleport) o.setInterpolationWorldTransform(t);
    if (inBullet) bt_->world.updateSingleAabb(&o);
    if (wakes) wakeBodiesNear(o);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (!std::isfinite(rb.mass_) || rb.mass_ <= 0) {
        warn(rb.object().path() + ": Rigidbody.mass must be above 0; using 1");
        rb.mass_ = 1;
    }
    rb.body_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(rb.mass_, nullptr, &bt_->emptyShape));
    rb.link_ = {nullptr, &rb, 0};
    rb.body_->setUserPointer(&rb.link_);
    bodies_.push_back({&rb, rb.body_.get(), &rb.object(), &rb.transform()});
    // Colliders already in the world that belong to this body from now on.
    std::vector<Collider*> colliders;
    rb.object().getComponentsInChildren(colliders);
    // Keeps the colliders whose nearest body is this one; those below another body in between stay
    // with that body. The test relies on rb already counting as in the world.
    std::erase_if(colliders, [&](Collider* c) { return !c->inWorld() || c->movesItself() || nearestBody(*c) != &rb; });
    // They leave first because some may be parts of a body further up, which detach rebuilds
    // without them.
    for (Collider* c : colliders) detach(*c);
    // Solids are pushed directly and the shape is built once at the end; attach would rebuild the
    // whole body for each of them.
    for (Collider* c : colliders) {
        c->body_ = &rb;
        if (c->isTrigger_)
            addOwnObject(*c);
        else if (c->fitsRigidbody())
            rb.solids_.push_back(c);
        else
            attach(*c);  // refused with a warning
    }
    rebuildBody(rb);
    if (!rb.isKinematic_) {
        // Velocities set before the body joined are handed over after the rebuild, which has
        // applied the factors. A factor of 0 drops its axis: (3, 4, 5) with factor (1, 0, 1)
        // becomes (3, 0, 5).
        rb.body_->setLinearVelocity(toBt(rb.velocity_) * rb.body_->getLinearFactor());
        rb.body_->setAngularVelocity(toBt(rb.angularVelocity_) * rb.body_->getAngularFactor());
    }
    for (RaycastVehicle* v : vehicles_)
        if (v->isOn(rb)) v->attach();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    for (RaycastVehicle* v : vehicles_)
        if (v->isOn(rb)) v->detach();
    btRigidBody& body = *rb.body_;
    wakeBodiesNear(body);
    bt_->world.removeRigidBody(&body);
    // Gathers what needs a new home: the solids are moved out here, and the triggers that ride
    // with the body are added from ownObjects_. Their ties to the body are cut before it is
    // destroyed.
    std::vector<Collider*> colliders = std::move(rb.solids_);
    rb.solids_.clear();
    for (const OwnObject& o : ownObjects_)
        if (o.collider->body_ == &rb) colliders.push_back(o.collider);
    for (Collider* c : colliders) {
        if (c->object_) removeOwnObject(*c);
        c->body_ = nullptr;
    }
    std::erase_if(bodies_, [&](const BodyEntry& b) { return b.body == &rb; });
    std::erase(stepped_, &rb);
    rb.body_.reset();
    rb.compound_.reset();
    rb.moveTarget_.reset();
    rb.velocity_ = rb.angularVelocity_ = Vec3(0, 0, 0);
    // Colliders that stay on (only the body was switched off) become static or join a body further up,
    // and so may those the body refused.
    std::vector<Collider*> below;
    rb.object().getComponentsInChildren(below);
    for (Collider* c : below)
        if (c->inWorld() && !c->object_ && !c->body_ && std::find(colliders.begin(), colliders.end(), c) == colliders.end())
            colliders.push_back(c);
    // Colliders that are switched off together with their object fail this test and are left
    // unattached.
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled() && c->object().activeInHierarchy()) attach(*c);
}

void PhysicsWorld::addVehicle(RaycastVehicle& v) {
    vehicles_.push_back(&v);
    // A vehicle can be listed before its body is in the world; addBody attaches it then.
    // removeBody only detaches it, so it comes back with the body.
    if (v.body_->inWorld()) v.attach();
}

void PhysicsWorld::removeVehicle(RaycastVehicle& v) {
    v.detach();
    std::erase(vehicles_, &v);
}

namespace {
// The pose and scale of `t` in the frame of its ancestor `body` (the ancestor's position and rotation,
// not its scale), given the ancestor's world scale.
WorldPose poseInBody(const Transform& t, const Transform& body, const Vec3& bodyScale) {
    WorldPose w{{Vec3(0, 0, 0), Quat(1, 0, 0, 0)}, Vec3(1, 1, 1)};
    // The climb ends only at `body`, so `t` must be the body's own transform or lie below it. For
    // the body's own transform the loop does not run, and the pose stays the identity.
    for (const Transform* p = &t; p != &body; p = p->parent()) {
        w.pose.position = p->localPosition() + p->localRotation() * (p->localScale() * w.pose.position);
        w.pose.rotation = p->localRotation() * w.pose.rotation;
        w.scale = p->localScale() * w.scale;
    }
    // Up to here the result is in the body's local units. Its world scale turns them into world
    // units: a part at (0, 1, 0) below a body scaled by 3 lies 3 units away.
    w.pose.position *= bodyScale;
    w.scale *= bodyScale;
    return w;
}
}  // namespace

void PhysicsWorld::rebuildBody(Rigidbody& rb) {
    btRigidBody& body = *rb.body_;
    // The body leaves the world first because Bullet reads its box, group and mask when it is
    // added. The empty shape then takes over before the compound and the old part shapes are
    // freed, so the body never points at a dead shape.
    if (body.isInWorld()) bt_->world.removeRigidBody(&body);
    body.setCollisionShape(&bt_->emptyShape);
    rb.compound_.reset();
    const WorldPose w = worldPose(rb.transform());
    for (Collider* c : rb.solids_) {
        const WorldPose local = poseInBody(c->transform(), rb.transform(), w.scale);
        buildShape(*c, local.scale);
        c->bodyLocal_ = local.pose * Pose{c->center_ * local.scale, Quat(1, 0, 0, 0)};
        c->syncedMark_ = c->transform().changeMarkBelow(&rb.transform());
    }
    // Also true for a body without solids. Parts on the body's own object cannot move within it,
    // which lets syncBody skip them while nothing else changes.
    rb.partsOnOwnObject_ = std::all_of(rb.solids_.begin(), rb.solids_.end(), [&](const Collider* c) { return &c->object() == &rb.object(); });
    rb.partsLayer_ = rb.object().layer();
    rb.offset_ = Pose{};
    rb.link_.collider = nullptr;
    // A lone part is used without a compound, and offset_ keeps where its shape lies relative to
    // the object. Contacts then carry no child number, so the link has to name the collider
    // itself.
    if (rb.solids_.size() == 1) {
        Collider& only = *rb.solids_.front();
        body.setCollisionShape(only.shape_.get());
        rb.offset_ = only.bodyLocal_;
        rb.link_.collider = &only;
    } else if (rb.solids_.size() > 1) {
        rb.compound_ = std::make_unique<btCompoundShape>();
        for (Collider* c : rb.solids_) rb.compound_->addChildShape(toBt(c->bodyLocal_), c->shape_.get());
        body.setCollisionShape(rb.compound_.get());
    }
    applyBodySettings(rb);
    rb.synced_ = w.pose;
    rb.syncedMark_ = rb.transform().changeMark();
    if (finite(w.pose.position) && finite(w.pose.rotation)) rb.placeBody(w.pose, true);
    addToBullet(rb);
}

// For settings that leave the shapes as they are. Taking the body out and adding it again makes
// Bullet read its group, mask and flags anew without the cost of rebuildBody.
void PhysicsWorld::refreshBody(Rigidbody& rb) {
    bt_->world.removeRigidBody(rb.body_.get());
    applyBodySettings(rb);
    addToBullet(rb);
}

void PhysicsWorld::applyBodySettings(Rigidbody& rb) {
    rb.applyMotionType();
    rb.applyGravity();
    // Until a first step has run, its length is unknown and the engine's fixed step is used.
    // physicsStep applies the damping again when a step of another length comes.
    rb.applyDamping(dampingStep_ > 0 ? dampingStep_ : engine_->time().fixedDeltaTime);
    rb.applyFactors();
}

void PhysicsWorld::addToBullet(Rigidbody& rb) {
    const std::uint32_t bits = layerBits(rb);
    // A body without solids gets 0 for both, so it meets nothing and no query finds it, yet it is
    // still simulated.
    bt_->world.addRigidBody(rb.body_.get(), static_cast<int>(bits), static_cast<int>(bits ? collisionMask(bits) : 0));
}

// ---- the step ----

void PhysicsWorld::physicsStep(Engine&, float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    if (dt != dampingStep_) {
        dampingStep_ = dt;
        for (const BodyEntry& b : bodies_) b.body->applyDamping(dt);
    }
    // The order matters: scene changes must reach Bullet before vehicles and bodies are stepped,
    // and the new poses must be back in the scene before hooks run and read them.
    syncTransforms();
    for (RaycastVehicle* v : vehicles_) v->step(dt);
    // With 0 as the substep limit Bullet takes one step of exactly dt and carries no leftover time
    // to the next call.
    bt_->world.stepSimulation(dt, 0);
    writeBack();
    collectContacts();
    dispatchContacts();
}

void PhysicsWorld::syncTransforms() {
    // Backwards, so a collider that is rebuilt (and so moves to the end, with a new entry) is not visited twice.
    for (std::size_t i = ownObjects_.size(); i-- > 0;) {
        // The list can also shrink when a rebuilt collider ends up without an own object, hence
        // the second check of the index.
        if (i >= ownObjects_.size() || unchanged(ownObjects_[i])) continue;
        Collider& c = *ownObjects_[i].collider;
        syncCollider(c);
        // The entry is refreshed only if it still belongs to this collider; a rebuilt one received
        // a fresh entry when it was added.
        if (i < ownObjects_.size() && ownObjects_[i].collider == &c) {
            ownObjects_[i].mark = c.syncedMark_;
            ownObjects_[i].layer = c.layer_;
        }
    }
    stepped_.clear();
    for (const BodyEntry& b : bodies_) {
        syncBody(b);
        // Collects the bodies whose pose may differ after the step: simulated ones, and kinematic
        // ones with a target. For the others the transform is already right.
        if (!b.body->isKinematic_ || b.body->moveTarget_) stepped_.push_back(b.body);
    }
}

// Works from the copies in the entry, so a collider that stood still is settled without touching
// the collider itself.
bool PhysicsWorld::unchanged(const OwnObject& o) {
    return o.transform->changeMark() == o.mark && o.object->layer() == o.layer;
}

// Colliders whose transform has not changed since their last sync are skipped before composing any pose.
void PhysicsWorld::syncCollider(Collider& c) {
    const std::uint64_t mark = c.transform().changeMark();
    if (mark == c.syncedMark_ && c.object().layer() == c.layer_) return;
    const WorldPose w = worldPose(c.transform());
    // A new scale needs another shape and a new layer another group, so both go through a full
    // rejoin. A mere move keeps the shape and only places the object.
    if (!sameVec(w.scale, c.shapeScale_) || c.object().layer() != c.layer_) {
        detach(c);
        attach(c);
    } else if (!samePose(w.pose, c.synced_)) {
        placeOwnObject(c, w.pose, true);
    } else {
        c.syncedMark_ = mark;  // set again to the same pose
    }
}

void PhysicsWorld::syncBody(const BodyEntry& b) {
    Rigidbody& rb = *b.body;
    btRigidBody& body = *b.bullet;
    const Transform& frame = *b.frame;
    const std::uint64_t mark = frame.changeMark();
    const bool moved = mark != rb.syncedMark_;
    // An unmoved body whose solids all sit on its own object keeps its shape while that object keeps its layer.
    const bool partsMayHaveChanged = moved || !rb.partsOnOwnObject_ || b.object->layer() != rb.partsLayer_;
    if (partsMayHaveChanged && partsChanged(rb, moved)) rebuildBody(rb);  // takes the body's pose and mark too
    // Solving the step overwrites the velocity, and the collision hooks should see the one before
    // the impact: a ball landing at 5 units per second may read near 0 afterwards.
    rb.preStepVelocity_ = toVec(body.getLinearVelocity());
    if (!rb.isKinematic_) rb.awakeBeforeStep_ = body.isActive();  // kinematic bodies never sleep
    if (rb.moveTarget_) {
        rb.placeBody(*rb.moveTarget_, false);  // Bullet derives the kinematic velocity from the move
        return;
    }
    if (mark == rb.syncedMark_) return;
    rb.syncedMark_ = mark;
    const Pose pose = worldPose(frame).pose;
    if (samePose(pose, rb.synced_)) return;
    rb.synced_ = pose;
    if (!finite(pose.position) || !finite(pose.rotation)) {
        warn(rb.object().path() + ": the pose is not finite; its Rigidbody stays where it was");
        return;
    }
    rb.placeBody(pose, true);
    body.activate();
}

bool PhysicsWorld::partsChanged(Rigidbody& rb, bool bodyMoved) {
    // Parts on the body's own object share its layer and keep their place in it, so a new layer is
    // the one change left to look for, and it matters only if there are parts.
    if (rb.partsOnOwnObject_ && !bodyMoved) return rb.object().layer() != rb.partsLayer_ && !rb.solids_.empty();
    const Transform& frame = rb.transform();
    std::optional<Vec3> bodyScale;
    bool changed = false;
    for (std::size_t i = 0; i < rb.solids_.size();) {
        Collider& c = *rb.solids_[i];
        // A part keeps its place in the body unless it or a transform between it and the body changed;
        // the body's own move matters only through its scale.
        const std::uint64_t mark = c.transform().changeMarkBelow(&frame);
        const bool moved = mark != c.syncedMark_;
        if (moved && !c.transform().isChildOf(frame)) {
            // Moved under another parent: it joins whatever it is under now.
            rb.solids_.erase(rb.solids_.begin() + static_cast<std::ptrdiff_t>(i));
            attach(c);
            changed = true;
            continue;
        }
        ++i;
        // Once a rebuild is certain, the loop goes on only to find parts that were moved away from
        // the body. The others need no comparing, since the rebuild renews them.
        if (changed || c.object().layer() != c.layer_) {
            changed = true;
            continue;
        }
        if (!moved && !bodyMoved) continue;
        if (!bodyScale) bodyScale = worldPose(frame).scale;
        const WorldPose local = poseInBody(c.transform(), frame, *bodyScale);
        const Pose shapePose = local.pose * Pose{c.center_ * local.scale, Quat(1, 0, 0, 0)};
        changed = !sameVec(local.scale, c.shapeScale_) || !samePose(shapePose, c.bodyLocal_);
        // The part was touched but came out in the same place, so its mark is noted to skip it
        // next time. After a real change rebuildBody notes it.
        if (!changed) c.syncedMark_ = mark;
    }
    return changed;
}

void PhysicsWorld::writeBack() {
    for (Rigidbody* rb : stepped_) {
        Pose pose;
        if (rb->moveTarget_) {
            // The body ends exactly where it was told to go, free of any rounding on the way
            // through Bullet.
            pose = *rb->moveTarget_;
            rb->moveTarget_.reset();
        } else if (rb->isKinematic_ || !(rb->awakeBeforeStep_ || rb->body_->isActive())) {
            // Kinematic bodies without a target have not been moved, nor have bodies asleep both
            // before and after the step. One that fell asleep during the step was awake before it
            // and still gets its last pose.
            continue;
        } else {
            pose = rb->objectPose();
        }
        rb->transform().setPositionAndRotation(pose.position, pose.rotation);
        // Read back from the transform because the way through the parents' local values can
        // change the last bits, and samePose compares bits. Without these two notes the next sync
        // would take the body's own motion for a move from outside and place it again.
        rb->synced_ = worldPose(rb->transform()).pose;
        rb->syncedMark_ = rb->transform().changeMark();
    }
}

// ---- contacts ----

void PhysicsWorld::collectContacts() {
    records_.clear();
    current_.clear();
    btDispatcher& d = bt_->dispatcher;
    for (int m = 0; m < d.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *d.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold.getBody0();
        const btCollisionObject* o1 = manifold.getBody1();
        const PhysicsLink& l0 = *linkOf(o0);
        const PhysicsLink& l1 = *linkOf(o1);
        // Only a side that can move keeps a pair awake, so a crate asleep on the floor gets no
        // stay calls.
        const bool awake = ((l0.flags & PhysicsLink::Moving) && !sleeping(o0)) || ((l1.flags & PhysicsLink::Moving) && !sleeping(o1));
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            const btManifoldPoint& p = manifold.getContactPoint(i);
            Collider* a = l0.colliderAt(p.m_index0);
            Collider* b = l1.colliderAt(p.m_index1);
            if (!a || !b) continue;
            const bool trigger = a->isTrigger_ || b->isTrigger_;
            // Bullet also keeps points for shapes that are slightly apart. Solids touch below
            // contactOffset, but a trigger needs no gap at all: at a distance of 0.005 two boxes
            // touch, while a trigger reports nothing.
            if (trigger ? p.getDistance() > 0 : p.getDistance() >= contactOffset) continue;
            ContactRecord r{a, b, a->order_, b->order_, toVec((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                            toVec(p.m_normalWorldOnB), p.getDistance(), awake};
            // Bullet's normal points from its second object to its first, so it is turned round
            // when the two are swapped.
            if (r.orderA > r.orderB) {
                std::swap(r.a, r.b);
                std::swap(r.orderA, r.orderB);
                r.normal = -r.normal;
            }
            records_.push_back(r);
        }
    }
    std::sort(records_.begin(), records_.end(),
              [](const ContactRecord& x, const ContactRecord& y) { return before(x.orderA, x.orderB, y.orderA, y.orderB); });
    // After sorting, the points of a pair lie side by side and each run becomes one entry: records
    // P, P, Q give P with first 0 and count 2, then Q with first 2 and count 1. One awake record
    // makes the pair awake.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const ContactRecord& r = records_[i];
        if (!current_.empty() && current_.back().a == r.a && current_.back().b == r.b) {
            ++current_.back().count;
            current_.back().awake = current_.back().awake || r.awake;
        } else {
            current_.push_back({r.a, r.b, r.orderA, r.orderB, r.a->isTrigger_ || r.b->isTrigger_, r.awake, i, 1});
        }
    }
}

void PhysicsWorld::dispatchContacts() {
    dispatching_ = true;
    std::size_t i = 0, j = 0;
    // Both lists are sorted by the same key, so walking them side by side shows what changed. Old
    // pairs (1,2), (1,3) against new pairs (1,3), (2,3) give an exit, a stay and an enter, in that
    // order.
    while (i < touching_.size() || j < current_.size()) {
        const bool oldFirst = j == current_.size() ||
            (i < touching_.size() && before(touching_[i].orderA, touching_[i].orderB, current_[j].orderA, current_[j].orderB));
        const bool newFirst = !oldFirst && (i == touching_.size() ||
            before(current_[j].orderA, current_[j].orderB, touching_[i].orderA, touching_[i].orderB));
        if (oldFirst) {
            deliver(touching_[i++], Exit);
        } else if (newFirst) {
            deliver(current_[j++], Enter);
        } else if (touching_[i].trigger != current_[j].trigger) {  // a collider became or stopped being a trigger
            deliver(touching_[i++], Exit);
            deliver(current_[j++], Enter);
        } else {
            if (current_[j].awake) deliver(current_[j], Stay);
            ++i;
            ++j;
        }
    }
    dispatching_ = false;
    touching_.swap(current_);
    // Must follow the swap, since this step's pairs can name colliders that a hook removed.
    for (const Collider* c : removedInDispatch_) purgePairs(*c);
    removedInDispatch_.clear();
}

bool PhysicsWorld::removedDuringDispatch(const Collider* c) const {
    return std::find(removedInDispatch_.begin(), removedInDispatch_.end(), c) != removedInDispatch_.end();
}

void PhysicsWorld::purgePairs(const Collider& c) {
    std::erase_if(touching_, [&](const TouchingPair& p) { return p.a == &c || p.b == &c; });
}

// The hook runs on the collider's own object and then on its body's object if that is another one.
// The body is looked up after the first round, since a hook may have changed it, and a collider
// removed in that round goes no further.
template <class Call>
void PhysicsWorld::notify(Collider& self, const char* hook, Call& call) {
    Log& log = engine_->log();
    callHooks(log, self.object(), hook, call);
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && &rb->object() != &self.object() && !removedDuringDispatch(&self)) callHooks(log, rb->object(), hook, call);
}

void PhysicsWorld::deliver(const TouchingPair& pair, int phase) {
    static constexpr const char* triggerHooks[] = {"onTriggerEnter", "onTriggerStay", "onTriggerExit"};
    static constexpr const char* collisionHooks[] = {"onCollisionEnter", "onCollisionStay", "onCollisionExit"};
    for (int side = 0; side < 2; ++side) {
        // A hook may have switched either collider off.
        if (removedDuringDispatch(pair.a) || removedDuringDispatch(pair.b)) return;
        Collider& self = side == 0 ? *pair.a : *pair.b;
        Collider& other = side == 0 ? *pair.b : *pair.a;
        if (pair.trigger) {
            auto call = [&](Component& c) {
                phase == Enter ? c.onTriggerEnter(other) : phase == Stay ? c.onTriggerStay(other) : c.onTriggerExit(other);
            };
            notify(self, triggerHooks[phase], call);
        } else {
            // collision_ is shared and filled anew for each side, so what a hook reads from it
            // holds only until the next call.
            fillCollision(pair, side == 0, phase != Exit);
            auto call = [&](Component& c) {
                phase == Enter ? c.onCollisionEnter(collision_)
                               : phase == Stay ? c.onCollisionStay(collision_) : c.onCollisionExit(collision_);
            };
            notify(self, collisionHooks[phase], call);
        }
    }
}

Vec3 PhysicsWorld::velocityOf(const Collider& c) const {
    if (const Rigidbody* rb = c.attachedRigidbody()) return rb->preStepVelocity_;
    // A collider that moves itself has a Bullet body but no Rigidbody, and its velocity is what
    // Bullet holds for that body. Other objects count as still.
    if (const btRigidBody* b = c.object_ ? btRigidBody::upcast(c.object_.get()) : nullptr) return toVec(b->getLinearVelocity());
    return Vec3(0, 0, 0);
}

void PhysicsWorld::fillCollision(const TouchingPair& pair, bool forA, bool withContacts) {
    Collider& self = forA ? *pair.a : *pair.b;
    Collider& other = forA ? *pair.b : *pair.a;
    Collision& c = collision_;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
    // The other's velocity as seen from this side: falling at (0, -5, 0) onto a still floor gives
    // (0, 5, 0) for the falling side.
    c.relativeVelocity = velocityOf(other) - velocityOf(self);
    c.contacts.clear();
    // The range of an ended pair refers to records that collectContacts has since replaced, so an
    // exit carries no contacts.
    if (!withContacts) return;
    for (std::size_t k = pair.first; k < pair.first + pair.count; ++k) {
        const ContactRecord& r = records_[k];
        c.contacts.push_back({r.point, forA ? r.normal : -r.normal, r.separation, &self, &other});
    }
}

// ---- queries ----

bool PhysicsWorld::triggersFor(TriggerInteraction t) const {
    return t == TriggerInteraction::Collide || (t == TriggerInteraction::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::prepareRay(const Ray& ray, float maxDistance, Vec3& from, Vec3& to) const {
    if (!finite(ray.origin) || !finite(ray.direction) || std::isnan(maxDistance)) {
        warn("PhysicsWorld.raycast: the ray is not finite; nothing is hit");
        return false;
    }
    const float length = glm::length(ray.direction);
    // A direction this short cannot be normalised reliably. Such a ray, or one without a positive
    // length, hits nothing and gives no warning.
    if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
    // Nothing lies beyond the box around every object: an unlimited ray ends there, and stays precise.
    btVector3 lo, hi;
    bt_->broadphase.getBroadphaseAabb(lo, hi);
    // Takes the farther box face on each axis, so the length reaches past any point of the box.
    // From the origin with a box from -3 to 4 on each axis this is (4, 4, 4), about 6.93, and with
    // the extra 1 an endless ray ends at 7.93.
    const Vec3 farthest = glm::max(glm::abs(ray.origin - toVec(lo)), glm::abs(ray.origin - toVec(hi)));
    const float reach = glm::length(farthest) + 1.0f;
    from = ray.origin;
    to = ray.origin + ray.direction / length * std::min(maxDistance, reach);
    return true;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                TriggerInteraction triggers) {
    Vec3 from, to;
    if (!prepareRay(ray, maxDistance, from, to)) return std::nullopt;
    ClosestRay cb(QueryFilter{layerMask, triggersFor(triggers)});
    // Asks Bullet as it stands: a transform changed since the last sync is not taken in first.
    bt_->world.rayTest(toBt(from), toBt(to), cb);
    if (!cb.collider) return std::nullopt;
    return makeHit(cb.collider, from, to, cb.m_closestHitFraction, cb.normal);
}

void PhysicsWorld::raycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance, std::uint32_t layerMask,
                              TriggerInteraction triggers) {
    // Cleared before the ray is checked, so a refused ray leaves no hits from an earlier call.
    hits.clear();
    Vec3 from, to;
    if (!prepareRay(ray, maxDistance, from, to)) return;
    AllRayHits cb(QueryFilter{layerMask, triggersFor(triggers)});
    bt_->world.rayTest(toBt(from), toBt(to), cb);
    for (const RayHit& h : cb.hits) hits.push_back(makeHit(h.collider, from, to, h.fraction, h.normal));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsWorld::validQuery(const Vec3& center, float radius, const char* what) const {
    if (finite(center) && std::isfinite(radius) && radius >= 0) return true;
    warn(std::string("PhysicsWorld.") + what + ": the sphere is not finite or has a negative radius; nothing overlaps");
    return false;
}

void PhysicsWorld::gatherOverlaps(const Vec3& center, float radius, std::uint32_t layerMask, bool triggers,
                                  bool firstOnly, std::vector<Collider*>& out) {
    out.clear();
    // A radius of 0 is valid and becomes 0.0001, so a point query still has a shape with some
    // size.
    bt_->querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    bt_->queryObject.setCollisionShape(&bt_->querySphere);
    bt_->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    OverlapCollector cb(&bt_->queryObject, QueryFilter{layerMask, triggers}, out, firstOnly);
    bt_->world.contactTest(&bt_->queryObject, cb);
    // The collector skips only repeats in a row. Sorting by joining order brings the others
    // together for unique and makes the result independent of the order in which Bullet reports.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->order_ < b->order_; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   TriggerInteraction triggers) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

void PhysicsWorld::overlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                                 TriggerInteraction triggers) {
    // Needed here as well, because an invalid sphere never reaches gatherOverlaps.
    out.clear();
    if (validQuery(center, radius, "overlapSphere")) gatherOverlaps(center, radius, layerMask, triggersFor(triggers), false, out);
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, std::uint32_t layerMask, TriggerInteraction triggers) {
    if (!validQuery(center, radius, "checkSphere")) return false;
    // The result goes into a member, so repeated checks can reuse its storage.
    gatherOverlaps(center, radius, layerMask, triggersFor(triggers), true, scratch_);
    return !scratch_.empty();
}

}  // namespace engine
