/*
 * Enters the interactive components and one enum in the global type registry, each under a name
 * written out by hand. The registry is given the string, not the C++ identifier, so renaming a
 * class leaves its registered name as it was unless the string is edited too.
 */
#include "interaction/InteractionTypes.h"

#include "interaction/Bomb.h"
#include "interaction/BombUI.h"
#include "interaction/CollisionEvents.h"
#include "interaction/CuttingWrench.h"
#include "interaction/DelayEvents.h"
#include "interaction/Door.h"
#include "interaction/FillerButton.h"
#include "interaction/FillerButtonEvents.h"
#include "interaction/Fire.h"
#include "interaction/SimpleButtonEvents.h"
#include "interaction/TapButtonEvents.h"
#include "interaction/TriggerEvents.h"
#include "interaction/Wire.h"
#include "interaction/WireType.h"
#include "interaction/basketBallScore.h"
#include "platform/data/TypeRegistry.h"

namespace game {

// Has to run before anything looks one of these names up in the registry.
void registerInteractionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<FillerButton>("FillerButton");
    r.add<FillerButtonEvents>("FillerButtonEvents");
    r.add<SimpleButtonEvents>("SimpleButtonEvents");
    r.add<TapButtonEvents>("TapButtonEvents");
    r.add<TriggerEvents>("TriggerEvents");
    r.add<CollisionEvents>("CollisionEvents");
    r.add<DelayEvents>("DelayEvents");
    r.add<Door>("Door");
    // The numbers repeat the values of the `WireType` enumerators, so a colour added or renumbered
    // there has to be changed here as well.
    r.addEnum<WireType>("WireType", {{"Red", 0}, {"Yellow", 1}, {"Green", 2}});
    r.add<Bomb>("Bomb");
    r.add<BombUI>("BombUI");
    r.add<Wire>("Wire");
    r.add<CuttingWrench>("CuttingWrench");
    r.add<Fire>("Fire");
    r.add<basketBallScore>("basketBallScore");
}

}  // namespace game
