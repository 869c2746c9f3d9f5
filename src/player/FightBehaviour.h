#pragma once
#include <vector>

#include "platform/core/Project.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/data/Assets.h"
#include "player/GenericBehaviour.h"

namespace engine {
class Animator;
class Collider;
class PhysicsWorld;
class TouchInput;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class Enemy;
class Player;

// The hero's melee: a three-step combo on the punch key, a scan every 0.1 s that picks the target among the
// colliders within `radius`, and a fight mode that locks the camera on while a target is held. Strikes and
// the scan work in every movement mode; only fight mode takes the behaviour manager's current place.
class FightBehaviour : public GenericBehaviour {
public:
    // How far in front of `mid` a strike reaches.
    static constexpr float strikeReach = 3.0f;

    bool fighting = false;
    bool isLockingOnTarget = true;
    engine::Ref<engine::Transform> currentTarget;
    float radius = 0;
    engine::LayerMask targetMask;
    engine::Ref<Enemy> enemyTarget;
    int currentCombo = 0;
    Player* player = nullptr;
    engine::Ref<engine::Transform> mid;
    engine::AssetRef<engine::Template> particle;
    engine::RoutineHandle attackCheckCR;
    engine::RoutineHandle attackingCR;
    float attackCD = 0.4f;
    bool isAttacking = false;

    // Fight mode on or off; ignored while another behaviour overrides or holds the temporary lock.
    void A(bool a);
    // A strike if the punch key went down this frame.
    void B();
    // Leaves fight mode when there is no target.
    void C();
    void Attack(int power);
    void SetTarget(engine::Transform* t);
    void FieldOfViewCheck();
    void ResetCombo();
    void SetAttackCD(float cd) { attackCD = cd; }
    engine::Routine FOVRoutine();
    engine::Routine CRAttackStateCheck();
    engine::Routine CRAttackCD();
    void HandleFightMode() { standStill(); }

    void LocalFixedUpdate() override { HandleFightMode(); }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    static void describe(engine::TypeBuilder<FightBehaviour>& t);

private:
    engine::TouchInput* input_ = nullptr;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::Animator* animator_ = nullptr;
    engine::RoutineHandle scanCR_;
    std::vector<engine::Collider*> scanHits_;
};

}  // namespace game
