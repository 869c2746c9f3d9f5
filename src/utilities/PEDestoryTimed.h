#pragma once
#include "platform/core/Component.h"

namespace game {

// Marks a particle effect as one that ends by itself (its system removes it when done); it does nothing.
class PEDestoryTimed : public engine::Component {};

}  // namespace game
