#pragma once

namespace game {

// Registers every component type of the engine and the game with the type registry (once).
void registerTypes();

}  // namespace game
