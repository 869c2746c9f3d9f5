#pragma once

namespace game {

// Registers the HUD's component types (UIManager, UIRotate).
void registerUiGameTypes();

}  // namespace game
