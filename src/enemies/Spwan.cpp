#include "enemies/Spwan.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "player/ProjectileMotion.h"

namespace game {

using namespace engine;

void Spwan::start() { Spawn(); }

// A spawner switched off (the challenge is over) makes no more balls, even when a landing still asks for one.
void Spwan::Spawn() {
    if (!object().activeInHierarchy()) return;
    nextSpawnTime = static_cast<float>(time().time) + spawnDelay;
    if (!balls) return;
    SceneObject& ball = engine().instantiate(*balls, transform().position(), transform().rotation());
    ballRef = &ball;
    Rigidbody* body = ball.getComponent<Rigidbody>();
    if (body) body->setUseGravity(false);
    if (!projectileMotion) return;
    projectileMotion->ball = body;
    projectileMotion->debugPath = true;
}

bool Spwan::ShouldSpawn() const { return time().time >= nextSpawnTime; }

void Spwan::describe(TypeBuilder<Spwan>& t) {
    t.field("balls", &Spwan::balls).field("projectileMotion", &Spwan::projectileMotion)
        .field("spawnDelay", &Spwan::spawnDelay);
    t.op("Spawn", &Spwan::Spawn);
}

}  // namespace game
