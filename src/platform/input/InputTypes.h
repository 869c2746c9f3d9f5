#pragma once

namespace engine {

// Registers the input module's data types (the KeyCode enum, by key name) with the type registry.
void registerInputTypes();

}  // namespace engine
