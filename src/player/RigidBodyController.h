#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/physics/Collision.h"

namespace engine {
class Animator;
class Camera;
class PhysicsWorld;
class Rigidbody;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A character on a dynamic rigid body: the animation's horizontal root motion becomes the body's velocity
// while it is on the ground, physics keeps the vertical one. The touch input's movement axes, relative to
// the main camera, pick the facing it turns to; Space jumps, LeftShift runs.
class RigidBodyController : public engine::Component {
public:
    engine::Vec3 movement{0, 0, 0};
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Rigidbody> playerRigidBody;
    float smoothRotationSpeed = 5;  // fraction of the turn per second of physics time
    float moveSpeedMultiplier = 1;  // scales the root motion
    bool canRun = false;
    bool canJump = false;
    bool isGrounded = false;
    engine::LayerMask layerMask;  // the ground layers
    engine::RaycastHit hit;  // of the last ground ray; empty after a miss
    float angleToRotate = 0;
    engine::Ref<engine::Animator> playerAnimator;
    float jumpPower = 3;  // upward speed of a jump
    bool stopPlayer = false;  // root motion no longer sets the velocity

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onAnimatorMove() override;

    // As PlayerCharacterController's, and the float "Jump" := the body's vertical velocity.
    void HandleAnimationState(float magnitude);

    static void describe(engine::TypeBuilder<RigidBodyController>& t);

private:
    // The ray check; false when the physics world is missing.
    bool checkGround();

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace game
