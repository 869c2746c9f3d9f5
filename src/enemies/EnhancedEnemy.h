#pragma once
#include <string>

#include "enemies/EnhancedEnemyStates.h"
#include "enemies/Enemy.h"
#include "enemies/FSM.h"
#include "player/ReloadingGun.h"

namespace engine {
class CapsuleCollider;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class Gun;

// An enemy on foot run by a small state machine: idle, chasing (walking by root motion along the
// navigation agent's path while the hero is between `shootRange` and `followRange`) and shooting (turning to
// the hero and firing its gun while the hero is between `fightRange` and `shootRange`). Its gun's bullets are
// what hurt the hero; the reload state's ReloadingGun hook refills the clip.
class EnhancedEnemy : public Enemy, public GunReloader {
public:
    static constexpr float velocityDamping = 0.2f;
    static constexpr float reArmedShootDelay = 1;

    FSM stateMachine;
    IdleState idleState{*this};
    ChaseState chaseState{*this};
    ShootingState shootState{*this};
    engine::Ref<engine::NavMeshAgent> agent;
    float followRange = 20;
    float shootRange = 8;
    float fightRange = 1;
    engine::Ref<Gun> gun;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> col;
    bool canSeePlayer = true;
    bool isReloading = false;
    float shootDelay = 1;
    float time = 0;

    void awake() override;
    void start() override;
    void update() override;
    void Die() override;
    void Attack() override;

    void IdleVision();
    void Chase();
    void Shoot();
    void StopShooting();
    void StartShooting() {}
    void StartChasing() {}
    void StopChasing();
    void ShooterProcessing();
    void ReloadGun() override;

    // Distance from the enemy to its target.
    float targetDistance() const;
    void debugLog(std::string text);

    static void describe(engine::TypeBuilder<EnhancedEnemy>& t);

private:
    // The engine's clock; the field `time` hides Component::time().
    const engine::Time& clock() const { return Component::time(); }
};

}  // namespace game
