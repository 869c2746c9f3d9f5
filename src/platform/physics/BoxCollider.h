/*
 * Holds the full edge lengths of a box, one unit each by default, from which makeShape derives
 * Bullet's shape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    static void describe(TypeBuilder<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
