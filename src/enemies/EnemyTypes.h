#pragma once

namespace game {

// Registers the enemies, their movers and their animation-state hooks by name.
void registerEnemyTypes();

}  // namespace game
