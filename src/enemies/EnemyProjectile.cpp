#include "enemies/EnemyProjectile.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "player/Player.h"

namespace game {

using namespace engine;

void EnemyProjectile::start() { startRoutine(lifetime()); }

Routine EnemyProjectile::lifetime() {
    co_await WaitForSeconds{lifeTime};
    engine().destroy(object());
}

void EnemyProjectile::Initialize(int /*dmg*/) { startRoutine(lifetime()); }

void EnemyProjectile::update() {
    Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (speed * time().deltaTime));
}

// Switched off at once, so no second contact of the same physics step counts. Something tagged "Player"
// that is not the hero takes no damage.
void EnemyProjectile::onTriggerEnter(Collider& other) {
    SceneObject& touched = other.object();
    if (touched.compareTag("Player"))
        if (Player* hero = touched.getComponent<Player>()) {
            hero->TakeDamage(damage);
            if (hitSound) AudioSource::playClipAtPoint(engine(), hitSound, transform().position());
        }
    object().setActive(false);
    engine().destroy(object());
}

void EnemyProjectile::describe(TypeBuilder<EnemyProjectile>& t) {
    t.field("lifeTime", &EnemyProjectile::lifeTime).field("speed", &EnemyProjectile::speed)
        .field("damage", &EnemyProjectile::damage).field("hitSound", &EnemyProjectile::hitSound);
    t.op("Initialize", &EnemyProjectile::Initialize);
}

}  // namespace game
