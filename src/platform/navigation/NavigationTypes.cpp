/*
 * Makes the navigation components and their enums known by name to the global type registry.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"

namespace engine {

void registerNavigationTypes() {
    TypeRegistry& r = TypeRegistry::global();
    // The numbers must follow the order of the enumerators in NavMeshSource.h.
    r.addEnum<NavMeshShape>("NavMeshShape", {{"Box", 0}, {"Mesh", 1}});
    r.addEnum<NavMeshArea>("NavMeshArea", {{"Walkable", 0}, {"Obstacle", 1}});
    r.add<NavMeshSource>("NavMeshSource");
    r.add<NavMeshSettings>("NavMeshSettings");
    r.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
