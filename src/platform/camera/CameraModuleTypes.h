#pragma once

namespace engine {

// Registers the cameras, the brain and the virtual cameras with their structs and enums.
void registerCameraModuleTypes();

}  // namespace engine
