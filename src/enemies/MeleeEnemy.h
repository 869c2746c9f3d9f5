#pragma once
#include <vector>

#include "enemies/Enemy.h"
#include "platform/core/Project.h"

namespace engine {
class CapsuleCollider;
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace game {

class Enem;

// An enemy on foot: walks to its target with its navigation mover, and while the hero is locked on to it
// turns to face the target and strikes every `attackDelay` seconds. The damage lands when the attack state
// ends (MeleeEnemyAttack), unless a hit staggered the enemy meanwhile.
class MeleeEnemy : public Enemy {
public:
    // Radius of the check that sets the controller's "fighting".
    static constexpr float closeRange = 2.0f;

    bool playerInRange = false;
    float attackDelay = 1.5f;
    float nextAttackEvent = 0;
    engine::Ref<engine::Transform> mid;
    engine::LayerMask playerMask;
    bool a = false;
    Enem* myslef = nullptr;
    bool iKnowPlayer = true;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> col;
    float visionRange = 10;
    float attackrange = 10;
    bool shouldDespawn = true;

    void Die() override;
    void Attack() override;
    void OnUpdate() override;
    void SetTarget(engine::Transform* t) override;
    void ApplyDamageToPlayer() override;
    // Switches the enemy's object off.
    void Despawn();

    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<MeleeEnemy>& t);

private:

    engine::PhysicsWorld* physics_ = nullptr;
    std::vector<engine::Collider*> visionHits_;
};

}  // namespace game
