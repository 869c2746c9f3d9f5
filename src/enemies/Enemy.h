#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Base of every enemy the hero can hit: health, the damage it deals, its target, its dead and staggered flags
// and the death report. The hero's attacks reach an enemy only through TakeDamage, through the virtual slot, so
// each kind's override applies.
class Enemy : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    int HP = 100;
    int Damage = 2;
    engine::Ref<engine::Transform> target;
    bool isDead = false;
    bool isStaggered = false;
    engine::EventHook OnDeath;

    virtual void TakeDamage(int amount, bool isProjectile);
    virtual void Die();
    virtual void Attack() {}
    virtual void OnUpdate() {}
    virtual void SetTarget(engine::Transform* t);
    virtual void ApplyDamageToPlayer() {}

    static void describe(engine::TypeBuilder<Enemy>& t);

protected:
    Enemy() = default;
    // Turns on the ground plane towards the target, a fixed share of the remaining angle per second and never
    // past it; without a target, or with one straight above or below, it keeps its heading.
    void turnTowardsTarget();
};

}  // namespace game
