/*
 * Asks the engine once, at start, to destroy the object after a delay.
 */
#include "utilities/AutoDestroy.h"

#include "platform/core/Engine.h"

namespace game {

void AutoDestroy::start() { engine().destroy(object(), 1.0f); }

}  // namespace game
