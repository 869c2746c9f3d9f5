#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale stretches it by the largest axis.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    static void describe(TypeBuilder<SphereCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
