#pragma once

namespace game {

// Registers the skins, character and car selection components.
void registerCustomizationTypes();

}  // namespace game
