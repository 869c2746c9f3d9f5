#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "camera/CameraTypes.h"
#include "customization/CustomizationTypes.h"
#include "platform/data/EngineTypes.h"

namespace game {

void registerTypes() {
    engine::registerEngineTypes();
    registerCameraTypes();
    registerCustomizationTypes();
    registerAudioTypes();
    registerAdsTypes();
}

}  // namespace game
