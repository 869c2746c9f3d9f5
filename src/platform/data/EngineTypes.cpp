#include "platform/data/EngineTypes.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/ui/Ui.h"

namespace engine {

void registerEngineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    if (r.find("Transform")) return;
    r.add<Transform>("Transform");
    registerUiTypes();
    registerInputTypes();
    registerNavigationTypes();
}

}  // namespace engine
