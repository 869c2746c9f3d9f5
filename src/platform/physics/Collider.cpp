/*
 * Ties a collider's life to the physics world: awake looks the world up, enabling and disabling
 * add and remove the collider, and a changed centre, trigger flag or shape parameter has the world
 * rebuild it. Without a world, the setters still store their values but nothing is rebuilt. The
 * dimension helpers keep unusable numbers away from Bullet, and bounds reads the box back from the
 * current shape.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void PhysicMaterial::describe(TypeBuilder<PhysicMaterial>& t) {
    t.field("dynamicFriction", &PhysicMaterial::dynamicFriction).field("staticFriction", &PhysicMaterial::staticFriction)
        .field("bounciness", &PhysicMaterial::bounciness);
}

// Defined here because the unique_ptr members need Bullet's complete types to destroy what they
// own; the header only declares them.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::awake() {
    world_ = engine().system<PhysicsWorld>();
    if (!world_)
        engine().log().error(object().path() + ": " + std::string(typeName()) + " without a PhysicsWorld system; it does nothing");
}

void Collider::onEnable() {
    if (world_) world_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::setCenter(const Vec3& center) {
    if (!finite(center)) {
        engine().log().error(object().path() + ": " + std::string(typeName()) + ".setCenter with a value that is not finite; ignored");
        return;
    }
    center_ = center;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (world_) world_->rebuildCollider(*this);
}

float Collider::dimension(float value, const char* field) const {
    constexpr float smallest = 1e-4f;
    if (!std::isfinite(value)) {
        engine().log().warning(object().path() + ": " + std::string(typeName()) + "." + field +
                               " is not a finite number; using " + std::to_string(smallest));
        return smallest;
    }
    // The sign is dropped so a mirrored scale still gives a usable size: -2 becomes 2, and 0
    // becomes 0.0001.
    return std::max(std::abs(value), smallest);
}

bool Collider::acceptsDimension(float value, const char* setter) const {
    if (std::isfinite(value) && value > 0) return true;
    engine().log().error(object().path() + ": " + std::string(typeName()) + "." + setter + " needs a positive number; ignored");
    return false;
}

ColliderBounds Collider::bounds() const {
    if (!shape_ || !inWorld() || (!object_ && !body_)) return {transform().position(), Vec3(0, 0, 0)};
    // A collider without its own Bullet object has its world pose composed from the body's pose
    // and bodyLocal_.
    const btTransform t = object_ ? object_->getWorldTransform() : toBt(Pose{body_->position(), body_->rotation()} * bodyLocal_);
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    return {toVec((lo + hi) * 0.5f), toVec((hi - lo) * 0.5f)};
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center_).field("isTrigger", &Collider::isTrigger_).field("material", &Collider::material);
}

}  // namespace engine
