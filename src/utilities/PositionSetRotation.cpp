/*
 * Writes a target's world position and rotation to the object in one step. For the player, the
 * components that move it are switched off before the write and on again after it.
 */
#include "utilities/PositionSetRotation.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "player/PlayerCharacterController.h"

namespace game {

using namespace engine;

void PositionSetRotation::SetpositionSetRotation(Transform* TeleportPosition) {
    CharacterController* controller = getComponent<CharacterController>();
    const bool hero = controller && object().tag() == "Player";
    PlayerCharacterController* walker = hero ? getComponent<PlayerCharacterController>() : nullptr;
    if (hero) {
        // The walker goes off first and comes back last, so this method never leaves it enabled
        // while the controller is off.
        if (walker) walker->setEnabled(false);
        controller->setEnabled(false);
    }
    // The target's world place: its place under its own parent would land anywhere once that parent moved.
    if (TeleportPosition) transform().setPositionAndRotation(TeleportPosition->position(), TeleportPosition->rotation());
    if (hero) {
        // Reached with a null target too, so a hero that was not moved still gets its components
        // back.
        controller->setEnabled(true);
        if (walker) walker->setEnabled(true);
    }
}

void PositionSetRotation::describe(TypeBuilder<PositionSetRotation>& t) {
    t.op("SetpositionSetRotation", &PositionSetRotation::SetpositionSetRotation);
}

}  // namespace game
