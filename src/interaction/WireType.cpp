/*
 * Maps a wire type to its timer colour, with channels scaled to 0..1.
 */
#include "interaction/WireType.h"

namespace game {

engine::Color timerColour(WireType wire) {
    switch (wire) {
        case WireType::Yellow: return {1, 235 / 255.0f, 4 / 255.0f, 1};
        case WireType::Green: return {0, 1, 0, 1};
        // Leaves the switch for the shared return, which also covers values outside the enum.
        case WireType::Red: break;
    }
    return {1, 0, 0, 1};
}

}  // namespace game
