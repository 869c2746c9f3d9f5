#pragma once

namespace game {

// Registers the level, goal, objective and mission-script component types.
void registerLevelTypes();

}  // namespace game
