/*
 * Registers the hint's three fields by name, so that level data can supply them.
 */
#include "levels/PilotHint.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void PilotHint::describe(engine::TypeBuilder<PilotHint>& t) {
    t.field("action", &PilotHint::action).field("target", &PilotHint::target).field("radius", &PilotHint::radius);
}

}  // namespace game
