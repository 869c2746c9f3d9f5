#pragma once
#include "player/CharacterMover.h"

namespace game {

// The player's touch-driven mover on a character controller, grounded by a sphere under GroundChecker; it moves
// first and then turns.
class PlayerCharacterController : public CharacterMover {
public:
    PlayerCharacterController() : CharacterMover(false) {}

    engine::Ref<engine::Transform> GroundChecker;
    float groundCheckRadius = 0.3f;

    static void describe(engine::TypeBuilder<PlayerCharacterController>& t);

private:
    bool checkGround() override;
};

}  // namespace game
