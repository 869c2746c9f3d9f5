#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLink.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

template <class T>
class TypeBuilder;
class PhysicsWorld;
class Rigidbody;

// How a collider's surface behaves in contacts. Two touching colliders use the average of their values;
// static friction holds while the surfaces do not slide over each other, dynamic friction once they do.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0;
    static void describe(TypeBuilder<PhysicMaterial>& t);
};

// An axis-aligned box in world space.
struct ColliderBounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

// Base of every collision shape on a scene object. A collider joins the physics world while it is enabled
// and its object active: as part of the nearest rigid body among its object and the object's parents, or
// else as a static collider that follows its transform. A trigger reports overlaps instead of colliding.
// The shape follows the object's scale; `center` is in the object's local space.
class Collider : public Component {
public:
    ~Collider() override;

    // Read at every contact, so changes apply from the next physics step.
    PhysicMaterial material;

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // The rigid body this collider is part of (or moves with, for a trigger), if any.
    Rigidbody* attachedRigidbody() const { return body_; }
    bool inWorld() const { return order_ != 0; }
    // The world box around the shape as it stands now; empty (at the object) while outside the world.
    ColliderBounds bounds() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Collider>& t);

protected:
    Collider();
    // The shape for an object of the given world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) = 0;
    // Only static mesh colliders refuse to be part of a rigid body.
    virtual bool fitsRigidbody() const { return true; }
    // A character controller moves itself and is never part of a rigid body.
    virtual bool movesItself() const { return false; }
    // Setters of shape parameters call this so the world rebuilds the shape.
    void shapeChanged();
    // A shape dimension as Bullet can take it: its size, at least a tenth of a millimetre; a value that is
    // not finite (from scene data) is logged and replaced by that minimum.
    float dimension(float value, const char* field) const;
    // For setters: a positive finite value, else logged and refused.
    bool acceptsDimension(float value, const char* setter) const;
    PhysicsWorld* world() const { return world_; }
    btCollisionObject* ownObject() const { return object_.get(); }
    btCollisionShape* shape() const { return shape_.get(); }

private:
    friend class PhysicsWorld;

    Vec3 center_{0, 0, 0};
    bool isTrigger_ = false;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    Vec3 shapeScale_{0, 0, 0};                    // the world scale the shape was built for
    std::unique_ptr<btCollisionObject> object_;   // own Bullet object: static, trigger or controller
    PhysicsLink link_;
    Pose synced_;                                 // object pose last given to Bullet
    // The transform's change mark when synced_ or bodyLocal_ was last taken (for a part of a rigid body,
    // the mark relative to the body), so an unmoved collider is not composed and compared again.
    std::uint64_t syncedMark_ = 0;
    Pose bodyLocal_;                              // pose of the shape in its rigid body's frame
    int layer_ = 0;                               // object layer the collision filter was built for
    std::uint64_t order_ = 0;                     // when it joined the world; 0 while outside it
};

}  // namespace engine
