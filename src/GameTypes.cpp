#include "GameTypes.h"

#include "levels/LevelTypes.h"
#include "platform/data/EngineTypes.h"
#include "ui/UiTypes.h"

namespace game {

void registerTypes() {
    engine::registerEngineTypes();
    registerUiGameTypes();
    registerLevelTypes();
}

}  // namespace game
