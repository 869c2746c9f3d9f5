/*
 * Moves a fireball forward each frame and ends it in one of two ways: by the timed decay, or at
 * the first trigger contact.
 */
#include "player/Projectile.h"

#include "enemies/Enemy.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace game {

using namespace engine;

// A contact that comes earlier switches the object off, which also ends this wait.
Routine Projectile::CRDecay() {
    co_await WaitForSeconds{lifeTime};
    engine().destroy(object());
}

void Projectile::Initialize(int /*dmg*/) { startRoutine(CRDecay()); }

void Projectile::update() {
    Transform& t = transform();
    // Scaling by the frame time keeps the speed independent of frame rate: 5 units per second over
    // 0.02 s is 0.1 units.
    t.setPosition(t.position() + t.forward() * (speed * time().deltaTime));
}

// Switched off at once, so no second contact of the same physics step reaches it before it is destroyed.
void Projectile::onTriggerEnter(Collider& other) {
    SceneObject& touched = other.object();
    // Only the damage depends on the tag; the burst and the removal follow whatever was touched.
    if (touched.compareTag("Enemy"))
        if (Enemy* enemy = touched.getComponent<Enemy>()) enemy->TakeDamage(damage, true);
    if (impactPrefab) engine().instantiate(*impactPrefab, transform().position(), transform().rotation());
    object().setActive(false);
    engine().destroy(object());
}

void Projectile::describe(TypeBuilder<Projectile>& t) {
    t.field("lifeTime", &Projectile::lifeTime).field("speed", &Projectile::speed).field("damage", &Projectile::damage)
        .field("impactPrefab", &Projectile::impactPrefab);
    t.op("Initialize", &Projectile::Initialize);
}

}  // namespace game
