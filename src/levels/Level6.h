#pragma once
#include "levels/LevelBase.h"

namespace game {

// The car-chase mission's level.
class Level6 : public LevelBase {};

}  // namespace game
