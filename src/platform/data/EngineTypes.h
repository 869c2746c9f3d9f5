#pragma once

namespace engine {

// Registers the engine's own component types (once; later calls do nothing).
void registerEngineTypes();

}  // namespace engine
