#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"

namespace engine {

namespace {

constexpr int maxSlides = 4;

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal{0, 0, 0};
    Vec3 point{0, 0, 0};
};

// What a controller bumps into: solid colliders on the layers its own layer collides with.
struct MoverFilter {
    const btCollisionObject* self;
    std::uint32_t mask;

    bool accepts(const btBroadphaseProxy* p) const {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        return o != self && (static_cast<std::uint32_t>(p->m_collisionFilterGroup) & mask) &&
               !(linkOf(o)->flags & PhysicsLink::Trigger);
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    MoverFilter filter;
    btVector3 direction;
    float length;
    SweepHit hit;

    SweepCallback(MoverFilter f, const btVector3& dir, float len) : filter(f), direction(dir), length(len) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the capsule moves away from or along do not stop it.
        if (n.length2() < 1e-8f || n.normalized().dot(direction) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit = {true, r.m_hitFraction * length, toVec(n.normalized()), toVec(r.m_hitPointLocal)};
        return r.m_hitFraction;
    }
};

struct GroundRay : btCollisionWorld::RayResultCallback {
    MoverFilter filter;
    btVector3 normal{0, 0, 0};

    explicit GroundRay(MoverFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accepts(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    MoverFilter filter;
    const btCollisionObject* probe;
    float deepest = 0;
    Vec3 push{0, 0, 0};

    PenetrationCallback(MoverFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.accepts(p); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = cp.getDistance();
        if (d < deepest) {
            deepest = d;
            const btVector3 outwards = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = toVec(outwards * -d);
        }
        return 0;
    }
};

// Collide-and-slide for an upright capsule, on Bullet's convex sweeps. A move is three passes: up by the
// upward motion plus the step height, along the ground, then down by the downward motion plus the step
// height. Contacts are found within the skin width, and the capsule stops that far short of them.
class Mover {
public:
    Mover(btCollisionWorld& world, btCollisionObject& probe, const btCapsuleShape& shape, MoverFilter filter,
          float skin, float slopeLimitDegrees, float stepOffset)
        : world_(world), probe_(probe), shape_(shape), filter_(filter), skin_(skin),
          cosSlope_(std::cos(glm::radians(std::clamp(slopeLimitDegrees, 0.0f, 90.0f)))), stepOffset_(stepOffset) {}

    // Pushes the centre out of whatever the capsule overlaps.
    void depenetrate(Vec3& centre) const {
        for (int i = 0; i < maxSlides; ++i) {
            probe_.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
            PenetrationCallback cb(filter_, &probe_);
            world_.contactTest(&probe_, cb);
            if (cb.deepest > -1e-4f) return;
            centre += cb.push;
        }
    }

    // Moves the centre by `motion`, stepping up ledges when `stepping`; returns the collision flags.
    std::uint32_t move(Vec3& centre, const Vec3& motion, bool stepping) const {
        const Vec3 start = centre;
        std::uint32_t flags = 0;
        SweepHit landing;
        const float lift = stepping ? stepOffset_ : 0;
        attempt(centre, motion, lift, flags, landing);
        if (lift > 0 && !validStep(start, centre, landing)) {
            centre = start;
            flags = 0;
            attempt(centre, motion, 0, flags, landing);
        }
        return flags;
    }

private:
    enum class Pass { Up, Side, Down };

    float feetBelowCentre() const { return shape_.getHalfHeight() + shape_.getRadius(); }

    // A step may end on flat ground, or on the edge of a ledge no higher than the step offset above the
    // feet it started from; never on a slope too steep to walk.
    bool validStep(const Vec3& start, const Vec3& end, const SweepHit& landing) const {
        if (!landing.hit || landing.normal.y >= cosSlope_ || end.y <= start.y + 1e-4f) return true;
        const float startFeet = start.y - feetBelowCentre();
        return landing.point.y <= startFeet + stepOffset_ + skin_ && walkableBelow(end, stepOffset_ + skin_);
    }

    void attempt(Vec3& c, const Vec3& motion, float lift, std::uint32_t& flags, SweepHit& landing) const {
        const Vec3 horizontal(motion.x, 0, motion.z);
        if (glm::length(horizontal) < 1e-5f) lift = 0;
        const float up = std::max(motion.y, 0.0f);
        const float down = std::max(-motion.y, 0.0f);
        const float raised = up + lift > 0 ? slide(c, {0, up + lift, 0}, Pass::Up, flags, nullptr, 0) : 0;
        slide(c, horizontal, Pass::Side, flags, nullptr, 0);
        const float drop = std::max(raised - up, 0.0f) + down;
        if (drop > 0) slide(c, {0, -drop, 0}, Pass::Down, flags, &landing, drop + skin_);
    }

    // Moves the centre along `motion`, sliding along what it meets; returns the distance travelled. In the
    // down pass the capsule stops on walkable ground, and on a steep contact (the edge of a ledge) when
    // there is walkable ground under its axis within `reach` below its feet; on a steep slope it slides.
    float slide(Vec3& c, Vec3 motion, Pass pass, std::uint32_t& flags, SweepHit* lastHit, float reach) const {
        const Vec3 intended = motion;
        float travelled = 0;
        for (int i = 0; i < maxSlides; ++i) {
            const float length = glm::length(motion);
            if (length < 1e-5f) break;
            const Vec3 dir = motion / length;
            const SweepHit h = sweep(c, dir, length + skin_);
            if (!h.hit) {
                c += motion;
                travelled += length;
                break;
            }
            const float advance = std::clamp(h.distance - skin_, 0.0f, length);
            c += dir * advance;
            travelled += advance;
            flags |= classify(h.point, c);
            if (lastHit) *lastHit = h;
            if (pass == Pass::Up) break;
            Vec3 n = h.normal;
            const bool walkable = n.y >= cosSlope_;
            if (pass == Pass::Down && (walkable || walkableBelow(c, reach))) break;
            if (pass == Pass::Side && !walkable) {  // a wall: slide along it, never up it
                n.y = 0;
                const float l = glm::length(n);
                if (l < 1e-4f) break;
                n /= l;
            }
            motion = dir * (length - advance);
            motion -= n * glm::dot(motion, n);
            if (glm::dot(motion, intended) <= 0) break;
        }
        return travelled;
    }

    // Whether a ray down the capsule's axis finds walkable ground within `reach` below its feet.
    bool walkableBelow(const Vec3& centre, float reach) const {
        GroundRay ray(filter_);
        const btVector3 from = toBt(centre);
        world_.rayTest(from, from - btVector3(0, feetBelowCentre() + reach, 0), ray);
        return ray.hasHit() && ray.normal.normalized().y() >= cosSlope_;
    }

    SweepHit sweep(const Vec3& from, const Vec3& dir, float length) const {
        SweepCallback cb(filter_, toBt(dir), length);
        const btQuaternion identity = btQuaternion::getIdentity();
        world_.convexSweepTest(&shape_, btTransform(identity, toBt(from)), btTransform(identity, toBt(from + dir * length)), cb);
        return cb.hit;
    }

    // Where on the capsule a contact point lies: below the lower cap's centre, above the upper one's, or between.
    std::uint32_t classify(const Vec3& point, const Vec3& centre) const {
        const float band = shape_.getHalfHeight() + 0.05f * shape_.getRadius();
        const float rel = point.y - centre.y;
        if (rel < -band) return CharacterController::Below;
        if (rel > band) return CharacterController::Above;
        return CharacterController::Sides;
    }

    btCollisionWorld& world_;
    btCollisionObject& probe_;
    const btCapsuleShape& shape_;
    MoverFilter filter_;
    float skin_;
    float cosSlope_;
    float stepOffset_;
};

}  // namespace

void CharacterController::setRadius(float radius) {
    if (!acceptsDimension(radius, "setRadius") || radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CharacterController::setHeight(float height) {
    if (!acceptsDimension(height, "setHeight") || height == height_) return;
    height_ = height;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const Vec3& scale) {
    const float r = dimension(radius_ * std::max(std::abs(scale.x), std::abs(scale.z)), "radius");
    const float h = dimension(height_ * std::abs(scale.y), "height");
    return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
}

std::uint32_t CharacterController::move(const Vec3& displacement) {
    const std::string where = object().path() + ": CharacterController.move ";
    if (!finite(displacement)) {
        engine().log().error(where + "with a displacement that is not finite; not moved");
        return None;
    }
    PhysicsWorld* w = world();
    if (!w || !ownObject()) {
        engine().log().warning(where + "while it is not in the physics world; not moved");
        return None;
    }
    Transform& t = transform();
    const WorldPose before = worldPose(t);
    if (!finite(before.pose.position) || !finite(before.pose.rotation)) {
        engine().log().error(where + "from a pose that is not finite; not moved");
        return None;
    }
    PhysicsWorld::Bullet& bt = *w->bt_;
    auto& capsule = static_cast<btCapsuleShape&>(*shape());
    bt.queryObject.setCollisionShape(&capsule);
    const MoverFilter filter{ownObject(), w->collisionMask(layerBit(object().layer()))};
    const auto valid = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
    const Mover mover(bt.world, bt.queryObject, capsule, filter, std::max(valid(skinWidth_, 0), 0.0f),
                      valid(slopeLimit_, 45), std::max(valid(stepOffset_, 0), 0.0f));

    const Vec3 offset = before.pose.rotation * (center() * before.scale);
    Vec3 centre = before.pose.position + offset;
    mover.depenetrate(centre);
    flags_ = mover.move(centre, displacement, isGrounded());
    t.setPosition(centre - offset);
    w->placeOwnObject(*this, worldPose(t).pose, false);
    const float dt = time().deltaTime;
    velocity_ = dt > 0 ? (t.position() - before.pose.position) / dt : Vec3(0, 0, 0);
    return flags_;
}

void CharacterController::onDisable() {
    flags_ = None;
    velocity_ = Vec3(0, 0, 0);
    Collider::onDisable();
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    t.base<Collider>().field("radius", &CharacterController::radius_).field("height", &CharacterController::height_)
        .field("slopeLimit", &CharacterController::slopeLimit_).field("stepOffset", &CharacterController::stepOffset_)
        .field("skinWidth", &CharacterController::skinWidth_);
}

}  // namespace engine
