/*
 * Keeps a pointer to the renderer's material from awake and writes the dark colour through it once
 * the routine started by Burn has waited. Without a renderer at awake, nothing darkens.
 */
#include "enemies/BurnOut.h"

#include "platform/data/TypeRegistry.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"

namespace game {

using namespace engine;

namespace {
constexpr Color charred{0.16f, 0.16f, 0.16f, 1};
}

void BurnOut::awake() {
    if (rend) mat = &rend->material;
}

void BurnOut::Burn() {
    if (explosion) explosion->play();
    startRoutine(burn());
}

Routine BurnOut::burn() {
    co_await WaitForSeconds{charDelay};
    // mat points into the renderer, so rend is tested again after the wait.
    if (mat && rend) mat->color = charred;
}

void BurnOut::describe(TypeBuilder<BurnOut>& t) {
    t.field("rend", &BurnOut::rend).field("texture", &BurnOut::texture).field("explosion", &BurnOut::explosion);
    t.op("Burn", &BurnOut::Burn);
}

}  // namespace game
