#include "player/PlayerTypes.h"

#include "platform/data/TypeRegistry.h"
#include "player/ActionCharge.h"
#include "player/BasicBehaviour.h"
#include "player/HumanBehaviour.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/ProjectileMotion.h"

namespace game {

void registerPlayerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<BasicBehaviour>("BasicBehaviour");
    r.add<Player>("Player");
    r.add<HumanBehaviour>("HumanBehaviour");
    r.add<ActionCharge>("ActionCharge");
    r.add<Projectile>("Projectile");
    r.add<ProjectileMotion>("ProjectileMotion");
}

}  // namespace game
