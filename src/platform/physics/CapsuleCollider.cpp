/*
 * Builds a Bullet capsule along a chosen local axis from radius, height and world scale. The
 * setters drop invalid or unchanged values, and otherwise store the new one before calling
 * shapeChanged, so that a rebuild reads it.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    if (!acceptsDimension(radius, "setRadius") || radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!acceptsDimension(height, "setHeight") || height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        engine().log().error(object().path() + ": CapsuleCollider.setDirection takes 0 (X), 1 (Y) or 2 (Z); ignored");
        return;
    }
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) {
    int axis = direction_;
    // The registered field can hold a value setDirection never checked, and s[axis] below needs 0
    // to 2.
    if (axis < 0 || axis > 2) {
        engine().log().warning(object().path() + ": CapsuleCollider.direction must be 0, 1 or 2; using 1 (Y)");
        axis = 1;
    }
    const Vec3 s = glm::abs(scale);
    // The larger scale across the axis widens the radius: with axis 1 and scale (2, 1, 3), across
    // is 3.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = dimension(radius_ * across, "radius");
    // Bullet's height leaves out the caps: radius 0.5 and height 2 give 1, height 0.8 gives 0, a
    // sphere.
    const float straight = std::max(dimension(height_ * s[axis], "height") - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>().field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
