#pragma once

namespace engine {

// Registers the physics component types, the physics material and the triangle-mesh asset loader.
void registerPhysicsTypes();

}  // namespace engine
