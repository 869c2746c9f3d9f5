#pragma once
#include "platform/core/Math.h"

namespace game {

// The colours of the bomb's wires.
enum class WireType { Red = 0, Yellow = 1, Green = 2 };
inline constexpr int wireTypeCount = 3;

// The colour the bomb screen's timer shows for the wire that defuses the bomb.
engine::Color timerColour(WireType wire);

}  // namespace game
