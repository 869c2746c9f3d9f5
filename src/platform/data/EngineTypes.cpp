#include "platform/data/EngineTypes.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/Ui.h"

namespace engine {

void registerEngineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    if (r.find("Transform")) return;
    // Hooks switch objects on and off through their transforms.
    TypeBuilder<Transform>(r.add<Transform>("Transform")).op("SetActive", &Transform::setObjectActive);
    registerUiTypes();
    registerPhysicsTypes();
}

}  // namespace engine
