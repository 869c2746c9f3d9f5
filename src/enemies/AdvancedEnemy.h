#pragma once
#include <vector>

#include "enemies/Enemy.h"
#include "platform/core/Project.h"
#include "platform/core/Routine.h"
#include "platform/data/Assets.h"
#include "player/ReloadingGun.h"

namespace engine {
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace game {

class Gun;

// Declared beside the shooter; no behaviour reads it.
enum class EnemyStates { Idle = 0, Shooting = 1, Fighting = 2 };

// A stationary enemy that shoots and punches. Every 0.2 s it looks for the hero within `radius` (walls do
// not hide the hero): beyond 3 m it shows its gun and fires at the gun's rate, reloading when the clip is
// empty (the reload state's ReloadingGun hook refills it); within 3 m it puts the gun away and punches every
// `attackDelay` seconds. A projectile hit stuns it for `stunDuration` seconds.
class AdvancedEnemy : public Enemy, public GunReloader {
public:
    static constexpr float meleeRange = 3;
    static constexpr float seeInterval = 0.2f;
    static constexpr float meleeShootDelay = 1.5f;

    bool canSeePlayer = false;
    float radius = 20;
    engine::LayerMask targetMask;
    engine::LayerMask obstructionMask;
    bool isInMeleeRange = false;
    engine::Ref<engine::Transform> shootingPoint;
    engine::AssetRef<engine::Template> projectilePrefab;
    float shootRate = 0;
    bool playerInRange = false;
    float attackDelay = 1.5f;
    float nextAttackEvent = 0;
    bool stunned = false;
    int meleeDamage = 2;
    int rangedDamage = 5;
    engine::Ref<Gun> gun;
    bool isShooting = false;
    float shootingCorrection = 0.25f;
    engine::RoutineHandle shootCooldown;
    float time = 0;
    bool isReloading = false;
    float shootDelay = 0;
    float stunDuration = 2;

    void start() override;
    void update() override;
    void TakeDamage(int amount, bool isProjectile) override;
    void Die() override;
    void Attack() override;

    void See();
    void Stun();
    void ReloadGun() override;

    static void describe(engine::TypeBuilder<AdvancedEnemy>& t);

private:
    // The engine's clock; the field `time` hides Component::time().
    const engine::Time& clock() const { return Component::time(); }
    engine::Routine awareness();
    engine::Routine stunRoutine();
    void meleeProcessing();
    void shooting();
    void fire();

    engine::PhysicsWorld* physics_ = nullptr;
    std::vector<engine::Collider*> seen_;
    engine::RoutineHandle awareness_;
};

}  // namespace game
