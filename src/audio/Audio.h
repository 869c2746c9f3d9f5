#pragma once
#include "platform/core/Component.h"

namespace game {

// The common base of the game's audio components.
class Audio : public engine::Component {};

}  // namespace game
