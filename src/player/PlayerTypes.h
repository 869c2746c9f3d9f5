#pragma once

namespace game {

// Registers the hero's components, its behaviours and their animation-state hooks by name.
void registerPlayerTypes();

}  // namespace game
