/*
 * Builds a Bullet sphere from the radius and the object's scale, and reports a changed radius to
 * the base class.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    if (!acceptsDimension(radius, "setRadius")) return;
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) {
    // A mirrored axis has a negative scale; without abs, (-2, 1, 1) would give 1 instead of 2.
    const Vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(dimension(radius_ * std::max({s.x, s.y, s.z}), "radius"));
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius_);
}

}  // namespace engine
