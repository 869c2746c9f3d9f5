/*
 * Sways the target along local x on the physics step, around the position stored in start, while
 * projection's debugPath is on.
 */
#include "enemies/targetScript.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "player/ProjectileMotion.h"

namespace game {

using namespace engine;

void targetScript::start() { x_Position = transform().localPosition().x; }

void targetScript::fixedUpdate() {
    if (!projection || !projection->debugPath) return;
    Vec3 p = transform().localPosition();
    // The sine runs on game time, not on time since aiming began, so a new sway joins it at
    // whatever point it has reached.
    p.x = x_Position + std::sin(static_cast<float>(time().time) * frequency) * amplitude;
    transform().setLocalPosition(p);
}

void targetScript::describe(TypeBuilder<targetScript>& t) {
    t.field("projection", &targetScript::projection).field("frequency", &targetScript::frequency)
        .field("amplitude", &targetScript::amplitude).field("pos", &targetScript::pos)
        .field("speed", &targetScript::speed);
}

}  // namespace game
