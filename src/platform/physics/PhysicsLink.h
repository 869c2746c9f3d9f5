#pragma once
#include <cstdint>

#include "platform/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;

// A position and a rotation in world space.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
};

// What a Bullet collision object stands for; every object the world adds points at one.
struct PhysicsLink {
    enum Flags : std::uint32_t {
        Dynamic = 1u << 0,  // moved by the simulation
        Moving = 1u << 1,   // has a rigid body or moves itself (kinematic, controller, trigger of a body)
        Trigger = 1u << 2,
    };
    Collider* collider = nullptr;  // a collider's own object, or a rigid body with exactly one collider
    Rigidbody* body = nullptr;     // the rigid body the object belongs to or moves with
    std::uint32_t flags = 0;

    // The collider behind a contact or hit on child shape `childIndex` (-1 when the shape is not compound).
    Collider* colliderAt(int childIndex) const;
};

}  // namespace engine
