#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Project.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class PhysicsWorld;
class Rigidbody;
class TouchInput;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class GenericBehaviour;

// The hero's behaviour manager: reads the movement axes and the sprint key, feeds the locomotion parameters and
// the grounded flag, and decides which single movement behaviour is current. Only the current behaviour's
// physics-step and after-update hooks run; a temporary lock keeps others from taking over during an action.
class BasicBehaviour : public engine::Component {
public:
    engine::Transform* cameraTransform = nullptr;
    engine::Ref<engine::Transform> groundChecker;
    float groundRadius = 0.25f;
    engine::LayerMask groundLayer;
    engine::Vec2 axis{0, 0};
    engine::Vec3 lastDirection{0, 0, 0};
    int currentBehaviour = 0;
    int defaultBehaviour = 0;
    int behaviourLocked = 0;
    engine::Animator* animator = nullptr;
    bool sprint = false;
    int animator_horizontal = 0;
    int animator_vertical = 0;
    std::vector<GenericBehaviour*> behaviours;
    std::vector<GenericBehaviour*> overridingBehaviours;
    engine::Rigidbody* rigid_body = nullptr;
    int animator_grounded = 0;
    engine::Collider* sphereCollider = nullptr;
    engine::Vec3 colliderExtents{0, 0, 0};

    engine::Vec2 GetAxis() const { return axis; }
    engine::Rigidbody* GetRigidBody() const { return rigid_body; }
    engine::Animator* GetAnimator() const { return animator; }
    int GetDefaultBehaviour() const { return defaultBehaviour; }

    virtual bool IsSprinting() const;

    void SubscribeBehaviour(GenericBehaviour* b);
    void RegisterDefaultBehaviour(int behaviourCode);
    void RegisterBehaviour(int behaviourCode);
    void UnregisterBehaviour(int behaviourCode);
    bool IsCurrentBehaviour(int behaviourCode) const { return currentBehaviour == behaviourCode; }
    bool OverrideWithBehaviour(GenericBehaviour* b);
    bool RevokeOverridingBehaviour(GenericBehaviour* b);
    bool IsOverriding(const GenericBehaviour* b = nullptr) const;
    void LockTempBehaviour(int behaviourCode);
    void UnlockTempBehaviour(int behaviourCode);
    bool GetTempLockStatus(int behaviourCodeIgnoreSelf = 0) const;
    bool CanSprint() const;
    bool IsMoving() const { return axis.x != 0 || axis.y != 0; }
    bool IsHorizontalMoving() const { return axis.x != 0; }
    engine::Vec3 GetLastDirection() const { return lastDirection; }
    void SetLastDirection(const engine::Vec3& direction) { lastDirection = direction; }
    void Reposition();
    // The ground checker's sphere touches the ground layers, or the hero rests on something solid under him.
    bool IsGrounded() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<BasicBehaviour>& t);

private:
    // Whether `b` is the current behaviour and switched on.
    bool runsNow(const GenericBehaviour& b) const;
    GenericBehaviour* currentActive() const;
    bool restsOnSupport() const;
    bool runSelected(void (GenericBehaviour::*hook)());

    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace game
