/*
 * Registers the save, level, HUD and game managers with the global type registry, each under the
 * string equal to its class name.
 */
#include "core/CoreTypes.h"

#include "core/GameManager.h"
#include "core/HudManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerCoreTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<SaveManager>("SaveManager");
    r.add<LevelManager>("LevelManager");
    r.add<HudManager>("HudManager");
    r.add<GameManager>("GameManager");
}

}  // namespace game
