#pragma once

namespace game {

// Registers the simpler character controllers: the touch-driven movers and the keyboard-driven set.
void registerAltControllerTypes();

}  // namespace game
