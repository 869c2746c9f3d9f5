/*
 * Fills the type registry in one call: the engine's component types first, then the game's, area
 * by area, through a function of each area. The program calls it before it builds its engine,
 * because scene data names components by their registered type.
 */
#include "GameTypes.h"

#include "ads/AdsTypes.h"
#include "audio/AudioTypes.h"
#include "camera/CameraTypes.h"
#include "core/CoreTypes.h"
#include "customization/CustomizationTypes.h"
#include "enemies/EnemyTypes.h"
#include "interaction/InteractionTypes.h"
#include "levels/LevelTypes.h"
#include "platform/data/EngineTypes.h"
#include "player/AltControllerTypes.h"
#include "player/PlayerTypes.h"
#include "story/StoryTypes.h"
#include "ui/UiTypes.h"
#include "utilities/UtilityTypes.h"

namespace game {

void registerTypes() {
    engine::registerEngineTypes();
    registerStoryTypes();
    registerCoreTypes();
    registerCameraTypes();
    registerCustomizationTypes();
    registerUiGameTypes();
    registerLevelTypes();
    registerAudioTypes();
    registerAdsTypes();
    registerPlayerTypes();
    registerEnemyTypes();
    registerInteractionTypes();
    registerAltControllerTypes();
    registerUtilityTypes();
}

}  // namespace game
