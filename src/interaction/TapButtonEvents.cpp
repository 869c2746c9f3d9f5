/*
 * Exposes its one field, a button reference, to the type registry as `Button`.
 */
#include "interaction/TapButtonEvents.h"

#include "interaction/FillerButton.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void TapButtonEvents::describe(engine::TypeBuilder<TapButtonEvents>& t) { t.field("Button", &TapButtonEvents::Button); }

}  // namespace game
