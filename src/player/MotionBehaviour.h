#pragma once
#include "platform/core/Math.h"
#include "platform/data/Assets.h"
#include "player/GenericBehaviour.h"

namespace engine {
class CapsuleCollider;
class PhysicsWorld;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The hero's default movement behaviour: walking, running and jumping on the ground, steered relative to the
// camera. It turns the body toward the input and sets the animation float "Speed"; the locomotion clips' root
// motion moves the hero. It also gives the jump its impulse and air push, lets the hero slide along walls, and
// lays footprints.
//
// While it is current the root motion sets the body's horizontal velocity at every animation step (the vertical
// stays with gravity and the jump), so the body slides along what it runs into and a push in the air lasts only
// until the next animation step. In other modes the root motion moves the body directly and the body keeps its
// velocity (flight).
class MotionBehaviour : public GenericBehaviour {
public:
    enum class enumFoot { Left = 0, Right = 1 };

    float walkSpeed = 0.15f;
    float runSpeed = 1;
    float sprintSpeed = 2;
    float speedDampTime = 0.1f;
    float jumpHeight = 1.5f;
    float JumpInertialForce = 10;
    float speed = 0;
    float speedSeeker = 0;
    int animator_grounded = 0;
    int animator_jump = 0;
    bool jump = false;
    bool isColliding = false;
    engine::AssetRef<engine::Template> LeftPrefab;
    engine::AssetRef<engine::Template> RightPrefab;
    float FootprintSpacer = 1;
    engine::Vec3 LastFootprint{0, 0, 0};
    enumFoot WhichFoot = enumFoot::Left;
    bool shouldPrint = false;

    void awake() override;
    void start() override;
    void update() override;
    void LocalFixedUpdate() override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<MotionBehaviour>& t);

private:
    void Locomotions(float horizontal, float vertical);
    engine::Vec3 Rotate(float horizontal, float vertical);
    void Jump();
    void RemoveVerticalVelocity();
    void SpawnDecal(const engine::AssetRef<engine::Template>& decal);
    void layFootprint();
    void followRootMotion(const engine::Vec3& deltaPosition, const engine::Quat& deltaRotation);
    void setFriction(float friction);
    float jumpImpulse();

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::CapsuleCollider* capsule_ = nullptr;
    bool grounded_ = false;  // the manager's ground test, once per physics step
    bool warnedNoJumpGravity_ = false;
    bool spaceTaken_ = false;  // the held Space was a throw or a brake
};

}  // namespace game
