#pragma once

namespace game {

// Registers the world's interactive pieces and mini-games by name.
void registerInteractionTypes();

}  // namespace game
