/*
 * Picks a random pose through the Animator found in awake.
 */
#include "enemies/GenericNPC.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

void GenericNPC::awake() { anim = getComponent<Animator>(); }

void GenericNPC::onEnable() {
    // The upper bound is exclusive, so with poseCount 3 the call range(1, 4) gives 1, 2 or 3.
    if (anim) anim->setFloat("pose", static_cast<float>(engine().random().range(1, poseCount + 1)));
}

void GenericNPC::describe(TypeBuilder<GenericNPC>& t) { t.field("anim", &GenericNPC::anim); }

}  // namespace game
