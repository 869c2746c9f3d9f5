#pragma once
#include "levels/LevelBase.h"

namespace game {

// A mission level that adds nothing to LevelBase: its content is wired in the scene.
class Level4 : public LevelBase {};

}  // namespace game
