/*
 * Takes the line's material once in awake(), so a line assigned later does not scroll, and sets
 * its offset from the clock.
 */
#include "utilities/LRMover.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/LineRenderer.h"

namespace game {

using namespace engine;

void LRMover::awake() {
    if (lr) mat = &lr->material;
}

void LRMover::update() {
    if (!mat || !lr) return;
    // Set from total time, not accumulated: 3 s at speed -1 gives -3.
    mat->textureOffset = {static_cast<float>(engine().time().time) * scrollSpeed, 0};
}

void LRMover::describe(TypeBuilder<LRMover>& t) { t.field("lr", &LRMover::lr); }

}  // namespace game
