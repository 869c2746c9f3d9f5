#include "platform/data/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace engine {

void registerEngineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    if (r.find("Transform")) return;
    r.add<Transform>("Transform");
    registerUiTypes();
    registerAnimationTypes();
}

}  // namespace engine
