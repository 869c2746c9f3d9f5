#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "platform/data/EngineTypes.h"

namespace game {

void registerTypes() {
    engine::registerEngineTypes();
    registerAudioTypes();
    registerAdsTypes();
}

}  // namespace game
