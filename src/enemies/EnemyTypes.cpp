#include "enemies/EnemyTypes.h"

#include "enemies/Enem.h"
#include "enemies/Enemy.h"
#include "enemies/MeleeEnemy.h"
#include "enemies/MeleeEnemyHooks.h"
#include "platform/animation/StateHook.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerEnemyTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Enemy>("Enemy");
    r.add<Enem>("Enem");
    r.add<MeleeEnemy>("MeleeEnemy");
    engine::StateHookTypes& hooks = engine::StateHookTypes::global();
    hooks.add<MeleeEnemyAttack>("MeleeEnemyAttack");
    hooks.add<EnemyBehave>("EnemyBehave");
}

}  // namespace game
