#pragma once
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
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

// The touch-driven characters on an engine character controller (PlayerCharacterController, BabyController):
// camera-relative input, a smooth turn towards it, a jump, a ground test that switches root motion on, and the
// "move" animation. The two differ in their ground test and in whether they turn before or after the move.
class CharacterMover : public engine::Component {
public:
    float gravity = -9.81f;  // units/s², negative: pulls down
    float smoothRotationSpeed = 5;  // fraction of the turn per second
    float jumpHeight = 1;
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

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

    // Drives "move" from the input's length and the angle between facing and input; sets "CanMove" and
    // "isGrounded".
    void HandleAnimationState(float magnitude);

    static void describe(engine::TypeBuilder<CharacterMover>& t);

protected:
    explicit CharacterMover(bool turnsBeforeMoving) : turnsBeforeMoving_(turnsBeforeMoving) {}
    // Sets `isGrounded` and the animator's root motion; false when a reference it needs is missing.
    virtual bool checkGround() = 0;

    engine::PhysicsWorld* physics_ = nullptr;

private:
    void moveCharacter(engine::CharacterController& controller, float deltaTime);
    void turn(float deltaTime);

    bool turnsBeforeMoving_;
    engine::TouchInput* input_ = nullptr;
    engine::Ref<engine::Camera> camera_;
    bool jumpWarned_ = false;
};

namespace footMovement {

// The vertical speed of a grounded character: it keeps the character pressed to the ground, so its
// controller keeps finding ground below.
inline constexpr float groundedVelocityY = -0.2f;

// forward × vertical + right × horizontal of the camera, normalised, then its vertical part dropped (so
// under a pitched camera it can be shorter than 1). No input gives zero.
engine::Vec3 cameraRelativeMovement(const engine::Transform& camera, float horizontal, float vertical);

// The yaw in degrees of a direction: 0 along +Z, 90 along +X.
float yawOf(const engine::Vec3& direction);

// `from` turned towards facing `yawDegrees` about world up by `fraction` of the way (clamped to [0, 1]).
engine::Quat turnTowardsYaw(const engine::Quat& from, float yawDegrees, float fraction);

// Sets `velocityY` to the upward speed that rises `height` under `gravity` and returns true. With gravity
// pointing up (or a negative height) no speed can, the square root being of a negative number: the jump is
// refused and false returned, logged the first time (`warned` remembers).
bool jump(const engine::Component& mover, float gravity, float height, float& velocityY, bool& warned);

// The "move" float of the touch controllers, with "CanMove" and "isGrounded": walk (0.5) or run (1) while
// the input is longer than 0.1 and within 60° of the character's facing, otherwise 0.
void driveMoveAnimation(engine::Animator& animator, const engine::Transform& character, const engine::Vec3& movement,
                        float magnitude, bool canRun, bool isGrounded, float deltaTime);

// Sends the animator's root motion through the character controller, so it slides along walls and climbs
// steps as the controller's own moves do; the turn goes to the transform. Cleared with
// `animator.rootMotionTarget = nullptr`.
void routeRootMotion(engine::Animator& animator, engine::CharacterController& controller);

// The ground check of the ray-based controllers: a ray from 0.1 below `position` straight down, at most
// 1.5 long, against `layerMask`.
std::optional<engine::RaycastHit> groundRay(engine::PhysicsWorld& physics, const engine::Vec3& position,
                                            engine::LayerMask layerMask);

}  // namespace footMovement

}  // namespace game
