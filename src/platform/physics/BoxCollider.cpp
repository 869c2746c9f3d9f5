/*
 * Turns a box size and the object's world scale into a Bullet box; setSize stores a finite size
 * and asks the world to rebuild the shape.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BulletGlue.h"

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    if (!finite(size)) {
        engine().log().error(object().path() + ": BoxCollider.setSize with a value that is not finite; ignored");
        return;
    }
    size_ = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    const Vec3 half = size_ * scale * 0.5f;
    return std::make_unique<btBoxShape>(
        btVector3(dimension(half.x, "size"), dimension(half.y, "size"), dimension(half.z, "size")));
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) { t.base<Collider>().field("size", &BoxCollider::size_); }

}  // namespace engine
