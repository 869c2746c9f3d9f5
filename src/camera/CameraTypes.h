#pragma once

namespace game {

// Registers the camera manager.
void registerCameraTypes();

}  // namespace game
