#pragma once
#include "player/GenericBehaviour.h"

namespace game {

// The hero's aim mode.
class AimBehaviour : public GenericBehaviour {
public:
    bool aiming = false;
};

}  // namespace game
