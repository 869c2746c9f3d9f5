/*
 * Adds the simpler character controllers and their helpers to the global type registry under their
 * string names, in an order that puts types before the ones that refer to them.
 */
#include "player/AltControllerTypes.h"

#include "platform/data/TypeRegistry.h"
#include "player/AnimationManager.h"
#include "player/BabyController.h"
#include "player/CharacterMover.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerController.h"
#include "player/PlayerInput.h"
#include "player/RigidBodyController.h"

namespace game {

void registerAltControllerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // Ahead of BabyController, whose describe() names CharacterMover as its base.
    r.add<CharacterMover>("CharacterMover");
    r.add<PlayerCharacterController>("PlayerCharacterController");
    r.add<BabyController>("BabyController");
    r.add<RigidBodyController>("RigidBodyController");
    // Before PlayerInput, whose references name them.
    r.add<PlayerController>("PlayerController");
    r.add<AnimationManager>("AnimationManager");
    r.add<PlayerInput>("PlayerInput");
}

}  // namespace game
