#include "enemies/EnemyTypes.h"

#include "enemies/Enemy.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerEnemyTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Enemy>("Enemy");
}

}  // namespace game
