#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {
class Camera;
class PhysicsWorld;
class Rigidbody;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The mover of the keyboard-driven set: sets its rigid body's horizontal velocity from the input, relative
// to the main camera, and turns the body along it. PlayerInput calls it.
class PlayerController : public engine::Component {
public:
    engine::Vec3 moveDirection{0, 0, 0};  // the last horizontal velocity it set
    engine::Ref<engine::Rigidbody> characterRigigdbody;
    float moveSpeed = 5;
    float rotationSpeed = 1;  // fraction of the turn per second of physics time
    float speedMultiplier = 3;  // while sprinting
    bool groundd = false;  // a downward push was given

    void awake() override;
    void start() override;

    void HandlePlayerMovement(float Input_HorizonTal, float Input_Vertical, bool isSprint);
    // Turns towards moveDirection (or keeps the facing when it is zero).
    void HandlePlayerRotation();
    // Off the ground: one push down of twice the world's gravity, in the body's own axes.
    void Gravity(bool isGround);

    static void describe(engine::TypeBuilder<PlayerController>& t);

private:
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<engine::Camera> camera_;
};

}  // namespace game
