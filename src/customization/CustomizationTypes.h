#pragma once

namespace game {

// Registers the character and car selection components.
void registerCustomizationTypes();

}  // namespace game
