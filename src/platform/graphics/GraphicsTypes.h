#pragma once

namespace engine {

// Registers the graphics components, their structs and enums, and the mesh asset loader.
void registerGraphicsTypes();

}  // namespace engine
