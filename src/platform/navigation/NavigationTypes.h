#pragma once

namespace engine {

// Registers the navigation components (NavMeshSource, NavMeshSettings, NavMeshAgent) and their enums.
void registerNavigationTypes();

}  // namespace engine
