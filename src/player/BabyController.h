#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/physics/Collision.h"

namespace engine {
class Animator;
class Camera;
class CharacterController;
class PhysicsWorld;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// PlayerCharacterController's twin for a small character: it finds the ground with a short ray down from
// its position instead of a sphere, and turns before it moves.
class BabyController : public engine::Component {
public:
    float gravity = -9.81f;  // units/s², negative: pulls down
    float smoothRotationSpeed = 5;  // fraction of the turn per second
    float jumpHeight = 0.5f;
    float moveSpeedMultiplier = 1;
    float moveSpeedWhileJump = 10;
    bool canRun = false;
    bool canJump = false;
    bool isGrounded = false;
    engine::LayerMask layerMask;  // the ground layers
    engine::Ref<engine::CharacterController> playerController;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Vec3 movement{0, 0, 0};
    float velocity_y = 0;
    float angleToRotate = 0;
    engine::RaycastHit hit;  // of the last ground ray; empty after a miss

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // As PlayerCharacterController's.
    void HandleAnimationState(float magnitude);

    static void describe(engine::TypeBuilder<BabyController>& t);

private:
    // The ray check; false when a reference it needs is missing.
    bool checkGround();
    void moveCharacter(engine::CharacterController& controller, float deltaTime);

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<engine::Camera> camera_;
    bool jumpWarned_ = false;
};

}  // namespace game
