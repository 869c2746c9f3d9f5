#include "enemies/Enemy.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

namespace {
constexpr float staggerFade = 0.25f;
constexpr float turnRate = 10;  // fraction of the remaining turn per second
}  // namespace

// No dead check: once dead the enemy's collider is off, so the hero's rays and fireballs no longer reach it.
void Enemy::TakeDamage(int amount, bool /*isProjectile*/) {
    isStaggered = true;
    if (animator) animator->crossFadeInFixedTime("Staggered", staggerFade);
    HP -= amount;
    if (HP <= 0) Die();
}

void Enemy::Die() {
    isDead = true;
    if (auto* collider = getComponent<engine::Collider>()) collider->setEnabled(false);
    if (animator) animator->setTrigger("Die");
    OnDeath.invoke();
}

void Enemy::SetTarget(engine::Transform* t) { target = t; }

void Enemy::turnTowardsTarget() {
    if (!target) return;
    engine::Vec3 direction = target->position() - transform().position();
    direction.y = 0;
    if (glm::length(direction) < engine::math::epsilon) return;
    const float share = std::min(1.0f, time().deltaTime * turnRate);
    transform().setRotation(glm::slerp(transform().rotation(), engine::math::lookRotation(direction), share));
}

void Enemy::describe(engine::TypeBuilder<Enemy>& t) {
    t.field("animator", &Enemy::animator).field("HP", &Enemy::HP).field("Damage", &Enemy::Damage)
        .field("OnDeath", &Enemy::OnDeath);
}

}  // namespace game
