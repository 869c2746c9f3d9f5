#include "interaction/InteractionTypes.h"

#include "interaction/Fire.h"
#include "interaction/basketBallScore.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerInteractionTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<Fire>("Fire");
    r.add<basketBallScore>("basketBallScore");
}

}  // namespace game
