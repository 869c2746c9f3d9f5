#pragma once

namespace game {

// Registers the scene utilities.
void registerUtilityTypes();

}  // namespace game
