#pragma once
#include "platform/core/Component.h"

namespace game {

// Marks a character that can be dressed from the shop; it carries nothing itself.
class PlayerShop : public engine::Component {};

}  // namespace game
