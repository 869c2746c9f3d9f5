#include "player/PlayerTypes.h"

#include "platform/data/TypeRegistry.h"
#include "player/BasicBehaviour.h"
#include "player/Player.h"

namespace game {

void registerPlayerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<BasicBehaviour>("BasicBehaviour");
    r.add<Player>("Player");
}

}  // namespace game
