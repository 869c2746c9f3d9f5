#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A capsule along one local axis: `direction` 0 = X, 1 = Y, 2 = Z. `height` includes both caps; a height
// below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);
    static void describe(TypeBuilder<CapsuleCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
