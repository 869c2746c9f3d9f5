/*
 * Fills two global registries: one maps names to component types and an enum, the other maps names
 * to animation-state hooks. The names are plain strings, so renaming a class leaves its key
 * unchanged, while editing a string changes the name by which the type is found.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/AdvancedEnemy.h"
#include "enemies/BurnOut.h"
#include "enemies/Chopper.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/Enem.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyProjectile.h"
#include "enemies/EnhancedEnemy.h"
#include "enemies/GenericNPC.h"
#include "enemies/MeleeEnemy.h"
#include "enemies/MeleeEnemyHooks.h"
#include "enemies/SimpleAgent.h"
#include "enemies/Spwan.h"
#include "enemies/targetScript.h"
#include "enemies/WalkRoute.h"
#include "platform/animation/StateHook.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerEnemyTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Enemy>("Enemy");
    r.add<Enem>("Enem");
    r.add<MeleeEnemy>("MeleeEnemy");
    // These pairs are written by hand and must be kept equal to the declaration of EnemyStates; a
    // new enumerator needs an entry here too.
    r.addEnum<EnemyStates>("EnemyStates", {{"Idle", 0}, {"Shooting", 1}, {"Fighting", 2}});
    r.add<AdvancedEnemy>("AdvancedEnemy");
    r.add<EnhancedEnemy>("EnhancedEnemy");
    r.add<EnemyProjectile>("EnemyProjectile");
    r.add<Chopper>("Chopper");
    r.add<DestructableVehicle>("DestructableVehicle");
    r.add<BurnOut>("BurnOut");
    r.add<SimpleAgent>("SimpleAgent");
    r.add<GenericNPC>("GenericNPC");
    r.add<WalkRoute>("WalkRoute");
    r.add<Spwan>("Spwan");
    r.add<targetScript>("targetScript");
    // Hooks have a registry of their own, so a new one is added here and not to r.
    engine::StateHookTypes& hooks = engine::StateHookTypes::global();
    hooks.add<MeleeEnemyAttack>("MeleeEnemyAttack");
    hooks.add<EnemyBehave>("EnemyBehave");
}

}  // namespace game
