#include "player/BasicBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/GenericBehaviour.h"

namespace game {

namespace {
constexpr engine::KeyCode sprintKey = engine::KeyCode::LeftShift;
constexpr float locomotionDamping = 0.1f;
constexpr float repositionFraction = 0.05f;
constexpr float restSpeed = 0.05f;     // m/s of vertical speed below which the hero rests on what holds him
constexpr float supportFill = 0.9f;    // of the capsule's radius: the support sphere's
constexpr float supportReach = 0.05f;  // metres below the capsule that still hold him up
}  // namespace

void BasicBehaviour::awake() {
    behaviours.clear();
    overridingBehaviours.clear();
    rigid_body = getComponent<engine::Rigidbody>();
    animator = getComponent<engine::Animator>();
    sphereCollider = getComponent<engine::Collider>();
    animator_horizontal = engine::Animator::stringToHash("Horizontal");
    animator_vertical = engine::Animator::stringToHash("Vertical");
    animator_grounded = engine::Animator::stringToHash("Grounded");
    if (sphereCollider) colliderExtents = sphereCollider->bounds().extents;
    if (engine::Camera* cam = engine::Camera::main(engine())) cameraTransform = &cam->transform();
    input_ = engine().system<engine::TouchInput>();
    physics_ = engine().system<engine::PhysicsWorld>();
}

// The main camera may come into the scene after the hero was created.
void BasicBehaviour::start() {
    if (cameraTransform) return;
    if (engine::Camera* cam = engine::Camera::main(engine())) cameraTransform = &cam->transform();
}

void BasicBehaviour::update() {
    const float h = input_ ? input_->getAxis(engine::Axis::Horizontal) : 0.0f;
    const float v = input_ ? input_->getAxis(engine::Axis::Vertical) : 0.0f;
    axis = {h, v};
    const float dt = time().deltaTime;
    if (animator) {
        // Crossed on purpose: the controller's "Vertical" float takes the horizontal axis and vice versa.
        animator->setFloat(animator_vertical, h, locomotionDamping, dt);
        animator->setFloat(animator_horizontal, v, locomotionDamping, dt);
    }
    sprint = input_ && input_->getKey(sprintKey);
    if (animator) animator->setBool(animator_grounded, IsGrounded());
}

bool BasicBehaviour::runsNow(const GenericBehaviour& b) const {
    return b.isActiveAndEnabled() && b.GetBehaviourCode() == currentBehaviour;
}

GenericBehaviour* BasicBehaviour::currentActive() const {
    for (GenericBehaviour* b : behaviours)
        if (runsNow(*b)) return b;
    return nullptr;
}

// Runs `hook` on the current behaviour, or on every overriding behaviour while some override and no lock is
// held; true when the current behaviour was found active and ran.
bool BasicBehaviour::runSelected(void (GenericBehaviour::*hook)()) {
    if (behaviourLocked > 0 || overridingBehaviours.empty()) {
        bool ran = false;
        for (GenericBehaviour* b : behaviours) {
            if (!runsNow(*b)) continue;
            ran = true;
            (b->*hook)();
        }
        return ran;
    }
    for (GenericBehaviour* b : overridingBehaviours) (b->*hook)();
    return false;
}

void BasicBehaviour::fixedUpdate() {
    const bool active = runSelected(&GenericBehaviour::LocalFixedUpdate);
    // With the current behaviour switched off or missing, the hero falls and turns back to its last direction.
    if (!active && overridingBehaviours.empty()) {
        if (rigid_body) rigid_body->setUseGravity(true);
        Reposition();
    }
}

void BasicBehaviour::lateUpdate() { runSelected(&GenericBehaviour::LocalLateUpdate); }

bool BasicBehaviour::IsSprinting() const { return sprint && IsMoving() && CanSprint(); }

void BasicBehaviour::SubscribeBehaviour(GenericBehaviour* b) { behaviours.push_back(b); }

void BasicBehaviour::RegisterDefaultBehaviour(int behaviourCode) {
    defaultBehaviour = behaviourCode;
    currentBehaviour = behaviourCode;
}

void BasicBehaviour::RegisterBehaviour(int behaviourCode) {
    if (currentBehaviour == defaultBehaviour) currentBehaviour = behaviourCode;
}

void BasicBehaviour::UnregisterBehaviour(int behaviourCode) {
    if (currentBehaviour == behaviourCode) currentBehaviour = defaultBehaviour;
}

bool BasicBehaviour::OverrideWithBehaviour(GenericBehaviour* b) {
    if (IsOverriding(b)) return false;
    if (overridingBehaviours.empty())
        if (GenericBehaviour* current = currentActive()) current->OnOverride();
    overridingBehaviours.push_back(b);
    return true;
}

bool BasicBehaviour::RevokeOverridingBehaviour(GenericBehaviour* b) {
    auto it = std::find(overridingBehaviours.begin(), overridingBehaviours.end(), b);
    if (it == overridingBehaviours.end()) return false;
    overridingBehaviours.erase(it);
    return true;
}

bool BasicBehaviour::IsOverriding(const GenericBehaviour* b) const {
    if (!b) return !overridingBehaviours.empty();
    return std::find(overridingBehaviours.begin(), overridingBehaviours.end(), b) != overridingBehaviours.end();
}

void BasicBehaviour::LockTempBehaviour(int behaviourCode) {
    if (behaviourLocked == 0) behaviourLocked = behaviourCode;
}

void BasicBehaviour::UnlockTempBehaviour(int behaviourCode) {
    if (behaviourLocked == behaviourCode) behaviourLocked = 0;
}

bool BasicBehaviour::GetTempLockStatus(int behaviourCodeIgnoreSelf) const {
    return behaviourLocked != 0 && behaviourLocked != behaviourCodeIgnoreSelf;
}

bool BasicBehaviour::CanSprint() const {
    for (const GenericBehaviour* b : behaviours)
        if (!b->AllowSprint()) return false;
    for (const GenericBehaviour* b : overridingBehaviours)
        if (!b->AllowSprint()) return false;
    return true;
}

void BasicBehaviour::Reposition() {
    if (lastDirection == engine::Vec3{0, 0, 0}) return;
    lastDirection.y = 0;
    if (lastDirection == engine::Vec3{0, 0, 0} || !rigid_body) return;
    const engine::Quat target = engine::math::lookRotation(lastDirection);
    rigid_body->moveRotation(glm::slerp(rigid_body->rotation(), target, repositionFraction));
}

bool BasicBehaviour::IsGrounded() const {
    if (!physics_ || !groundChecker) return false;
    return physics_->checkSphere(groundChecker->position(), groundRadius, groundLayer.value,
                                 engine::TriggerInteraction::Ignore) ||
           restsOnSupport();
}

// The checker's small sphere misses what holds the hero up under the rim of his capsule (a bench's or a
// crate's edge) and props off the ground layers (a parked bike). Resting on one, he stands, walks and jumps
// there; without this a jump that comes down on one never ends and his clips stay in the air. The sphere
// fills the bottom of the capsule and reaches a little below it, but not out to its side, so a wall beside
// him is no support. His own layer is left out, or the sphere would find his own capsule.
bool BasicBehaviour::restsOnSupport() const {
    if (!rigid_body || !sphereCollider || std::abs(rigid_body->velocity().y) >= restSpeed) return false;
    const engine::ColliderBounds body = sphereCollider->bounds();
    const float radius = supportFill * std::min(body.extents.x, body.extents.z);
    const engine::Vec3 centre{body.center.x, body.min().y + radius - supportReach, body.center.z};
    const std::uint32_t solid = engine::PhysicsWorld::defaultQueryLayers & ~(1u << object().layer());
    return physics_->checkSphere(centre, radius, solid, engine::TriggerInteraction::Ignore);
}

void BasicBehaviour::describe(engine::TypeBuilder<BasicBehaviour>& t) {
    t.field("groundChecker", &BasicBehaviour::groundChecker).field("groundRadius", &BasicBehaviour::groundRadius)
        .field("groundLayer", &BasicBehaviour::groundLayer);
}

}  // namespace game
