#include "player/MotionBehaviour.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"
#include "player/BasicBehaviour.h"
#include "player/ProjectileMotion.h"

namespace game {

using engine::Vec3;

namespace {
constexpr engine::KeyCode jumpKey = engine::KeyCode::Space;
constexpr float turnFraction = 0.05f;
constexpr float fullDeflection = 0.9f;
constexpr float impulseSpeedThreshold = 0.1f;
constexpr float groundFriction = 0.6f;
constexpr float wallNormalMaxY = 0.1f;
constexpr float decalLift = 0.01f;
constexpr float landingSpeed = 0.05f;  // m/s upward below which a grounded hero has landed

// Whether the player is at the wheel of the car or on the bike, where Space brakes.
bool heroDrives() {
    const GameManager* hub = GameManager::instance.get();
    if (!hub) return false;
    return (hub->CurrentCar && hub->CurrentCar->canControl) || (hub->bikeControl && hub->bikeControl->enabled());
}

// The camera's forward laid flat and normalised; zero when the camera looks straight up or down.
Vec3 flatForward(const engine::Transform* camera) {
    if (!camera) return {0, 0, 0};
    Vec3 f = camera->forward();
    f.y = 0;
    const float length = glm::length(f);
    return length < engine::math::epsilon ? Vec3{0, 0, 0} : f / length;
}
}  // namespace

void MotionBehaviour::awake() {
    GenericBehaviour::awake();
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
    capsule_ = getComponent<engine::CapsuleCollider>();
}

void MotionBehaviour::start() {
    animator_grounded = engine::Animator::stringToHash("Grounded");
    animator_jump = engine::Animator::stringToHash("Jump");
    speedSeeker = walkSpeed;
    LastFootprint = transform().position();
    if (!behaviour) return;
    behaviour->SubscribeBehaviour(this);
    behaviour->RegisterDefaultBehaviour(behaviourCode);
    engine::Animator* animator = behaviour->GetAnimator();
    if (!animator) return;
    animator->setBool(animator_grounded, true);
    animator->rootMotionTarget = [self = engine::Ref<MotionBehaviour>(this)](const Vec3& move,
                                                                             const engine::Quat& turn) {
        if (self) self->followRootMotion(move, turn);
    };
}

void MotionBehaviour::followRootMotion(const Vec3& deltaPosition, const engine::Quat& deltaRotation) {
    // The hero frozen for an action (the manager switched off) is not carried by his clips.
    if (!behaviour->isActiveAndEnabled()) return;
    engine::Rigidbody* body = behaviour->GetRigidBody();
    if (!body) {
        engine::Transform& t = transform();
        t.setPositionAndRotation(t.position() + deltaPosition, t.rotation() * deltaRotation);
        return;
    }
    if (deltaRotation != engine::Quat(1, 0, 0, 0)) body->moveRotation(body->rotation() * deltaRotation);
    if (!behaviour->IsCurrentBehaviour(behaviourCode)) {
        if (deltaPosition != Vec3{0, 0, 0}) body->movePosition(body->position() + deltaPosition);
        return;
    }
    const float dt = time().deltaTime;
    if (dt <= 0) return;
    const Vec3 v = body->velocity();
    body->setVelocity({deltaPosition.x / dt, v.y, deltaPosition.z / dt});
}

// Space is also the ball challenge's throw and the brake at the wheel: a press either takes is no jump for as
// long as it is held.
void MotionBehaviour::update() {
    if (!behaviour || !input_) return;
    const bool space = input_->getKey(jumpKey);
    if (!space)
        spaceTaken_ = false;
    else if (ProjectileMotion::takesSpace() || heroDrives())
        spaceTaken_ = true;
    if (jump || spaceTaken_ || !behaviour->isActiveAndEnabled()) return;
    if (space && behaviour->IsCurrentBehaviour(behaviourCode) && !behaviour->IsOverriding()) jump = true;
}

void MotionBehaviour::LocalFixedUpdate() {
    grounded_ = behaviour->IsGrounded();
    const engine::Vec2 axis = behaviour->GetAxis();
    Locomotions(axis.x, axis.y);
    Jump();
}

void MotionBehaviour::Locomotions(float horizontal, float vertical) {
    engine::Rigidbody* body = behaviour->GetRigidBody();
    if (grounded_ && body) body->setUseGravity(true);  // gravity comes back after flying
    Rotate(horizontal, vertical);
    engine::Vec2 input{horizontal, vertical};
    if (glm::length(input) > 1) input = glm::normalize(input);
    speedSeeker = std::clamp(speedSeeker, walkSpeed, runSpeed);
    speed = speedSeeker * glm::length(input);
    if (behaviour->IsSprinting()) speed = runSpeed;
    if (engine::Animator* animator = behaviour->GetAnimator())
        animator->setFloat(animator_speed, speed, speedDampTime, time().deltaTime);
    layFootprint();
}

void MotionBehaviour::layFootprint() {
    if (!shouldPrint || speed <= 0 || !grounded_) return;
    const Vec3 position = transform().position();
    if (glm::distance(LastFootprint, position) < FootprintSpacer) return;
    if (WhichFoot == enumFoot::Right) {
        SpawnDecal(RightPrefab);
        WhichFoot = enumFoot::Left;
    } else {
        SpawnDecal(LeftPrefab);
        WhichFoot = enumFoot::Right;
    }
    LastFootprint = position;
}

Vec3 MotionBehaviour::Rotate(float horizontal, float vertical) {
    const Vec3 f = flatForward(behaviour->cameraTransform);
    const Vec3 target = f * vertical + engine::math::flatRight(f) * horizontal;
    engine::Rigidbody* body = behaviour->GetRigidBody();
    if (behaviour->IsMoving() && target != Vec3{0, 0, 0} && body) {
        body->moveRotation(glm::slerp(body->rotation(), engine::math::lookRotation(target), turnFraction));
        behaviour->SetLastDirection(target);
    }
    // Below full deflection the hero also keeps turning toward the last direction.
    if (!(std::abs(horizontal) > fullDeflection || std::abs(vertical) > fullDeflection)) behaviour->Reposition();
    return target;
}

void MotionBehaviour::Jump() {
    engine::Animator* animator = behaviour->GetAnimator();
    engine::Rigidbody* body = behaviour->GetRigidBody();
    if (!animator || !body) return;
    if (jump && !animator->getBool(animator_jump) && grounded_) {
        behaviour->LockTempBehaviour(behaviourCode);
        animator->setBool(animator_jump, true);
        if (animator->getFloat(animator_speed) > impulseSpeedThreshold) {
            setFriction(0);
            RemoveVerticalVelocity();
            body->addForce(Vec3{0, jumpImpulse(), 0}, engine::ForceMode::VelocityChange);
        }
    } else if (animator->getBool(animator_jump)) {
        const Vec3 gravity = physics_ ? physics_->gravity() : Vec3{0, 0, 0};
        if (!grounded_ && !isColliding && behaviour->GetTempLockStatus(0))
            body->addForce(transform().forward() * JumpInertialForce * glm::length(gravity) * sprintSpeed,
                           engine::ForceMode::Acceleration);
        // Landing: grounded and no longer rising. A body at rest on a contact can read a hair above 0 (the
        // solver easing him out of it), so "no longer rising" allows a little; a standing jump ends there too.
        if (body->velocity().y < landingSpeed && grounded_) {
            animator->setBool(animator_grounded, true);
            setFriction(groundFriction);
            jump = false;
            animator->setBool(animator_jump, false);
            behaviour->UnlockTempBehaviour(behaviourCode);
        }
    }
}

// The upward speed that carries the hero to jumpHeight. A gravity that does not pull down (the ball throw
// can set any) has no such speed: the jump then gets no impulse.
float MotionBehaviour::jumpImpulse() {
    const float g = physics_ ? physics_->gravity().y : 0.0f;
    if (g < 0) return std::sqrt(2 * -g * jumpHeight);
    if (!warnedNoJumpGravity_) {
        warnedNoJumpGravity_ = true;
        engine().log().warning(object().path() + ": MotionBehaviour: gravity does not pull down (y = " +
                               std::to_string(g) + "); jumps get no impulse");
    }
    return 0;
}

void MotionBehaviour::RemoveVerticalVelocity() {
    engine::Rigidbody* body = behaviour->GetRigidBody();
    const Vec3 v = body->velocity();
    body->setVelocity({v.x, 0, v.z});
}

void MotionBehaviour::SpawnDecal(const engine::AssetRef<engine::Template>& decal) {
    if (!physics_ || !decal) return;
    const Vec3 origin = transform().position();
    const Vec3 direction{0, 0.1f - 0.5f * transform().localScale().y, 0};
    const auto hit = physics_->raycast(origin, direction);
    if (!hit) return;
    engine::SceneObject& print = engine().instantiate(*decal);
    print.transform().setPosition(hit->point + Vec3{0, decalLift, 0});
    print.transform().rotate(engine::math::up, transform().eulerAngles().y, engine::Space::Self);
}

void MotionBehaviour::setFriction(float friction) {
    if (!capsule_) return;
    capsule_->material.dynamicFriction = friction;
    capsule_->material.staticFriction = friction;
}

void MotionBehaviour::onCollisionStay(const engine::Collision& collision) {
    isColliding = true;
    if (!behaviour || !behaviour->IsCurrentBehaviour(behaviourCode) || collision.contacts.empty()) return;
    // A wall or an overhang rather than a floor: slide along it instead of sticking.
    if (collision.contacts.front().normal.y <= wallNormalMaxY) setFriction(0);
}

void MotionBehaviour::onCollisionExit(const engine::Collision&) {
    isColliding = false;
    setFriction(groundFriction);
}

void MotionBehaviour::describe(engine::TypeBuilder<MotionBehaviour>& t) {
    t.field("walkSpeed", &MotionBehaviour::walkSpeed).field("runSpeed", &MotionBehaviour::runSpeed)
        .field("sprintSpeed", &MotionBehaviour::sprintSpeed).field("speedDampTime", &MotionBehaviour::speedDampTime)
        .field("jumpHeight", &MotionBehaviour::jumpHeight)
        .field("JumpInertialForce", &MotionBehaviour::JumpInertialForce)
        .field("LeftPrefab", &MotionBehaviour::LeftPrefab).field("RightPrefab", &MotionBehaviour::RightPrefab)
        .field("FootprintSpacer", &MotionBehaviour::FootprintSpacer).field("WhichFoot", &MotionBehaviour::WhichFoot)
        .field("shouldPrint", &MotionBehaviour::shouldPrint);
}

}  // namespace game
