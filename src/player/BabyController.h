#pragma once
#include "player/CharacterMover.h"

namespace game {

// A small character's touch-driven mover: grounded by a ray straight down, it turns first and then moves.
class BabyController : public CharacterMover {
public:
    BabyController() : CharacterMover(true) { jumpHeight = 0.5f; }

    engine::RaycastHit hit;  // of the last ground ray; empty after a miss

    static void describe(engine::TypeBuilder<BabyController>& t);

private:
    bool checkGround() override;
};

}  // namespace game
