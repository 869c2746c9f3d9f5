#include "GameTypes.h"

#include "platform/data/EngineTypes.h"

namespace game {

void registerTypes() { engine::registerEngineTypes(); }

}  // namespace game
