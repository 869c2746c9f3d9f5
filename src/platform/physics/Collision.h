#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// One point of a contact, seen from the object receiving the callback: the normal points from the other
// collider towards this one.
struct ContactPoint {
    Vec3 point{};
    Vec3 normal{};
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What onCollisionEnter/Stay/Exit receive. Only valid during the call: the world reuses it.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's rigid body, if it has one
    Transform* transform = nullptr;   // the other rigid body's transform, else the other collider's
    Vec3 relativeVelocity{};          // the other's velocity minus this one's, before the step
    std::vector<ContactPoint> contacts;  // empty on exit
};

// The closest hit of a ray.
struct RaycastHit {
    Vec3 point{};
    Vec3 normal{};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the collider's rigid body, if it has one
    Transform* transform = nullptr;   // the rigid body's transform, else the collider's
};

}  // namespace engine
