#include "GameTypes.h"

#include "camera/CameraTypes.h"
#include "customization/CustomizationTypes.h"
#include "platform/data/EngineTypes.h"

namespace game {

void registerTypes() {
    engine::registerEngineTypes();
    registerCameraTypes();
    registerCustomizationTypes();
}

}  // namespace game
