/*
 * Looks up the character's Animator on awake and registers its editable fields by name; the
 * animator pointer is not registered, since it is found again at run time.
 */
#include "player/HumanBehaviour.h"

#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"
#include "player/ActionCharge.h"

namespace game {

void HumanBehaviour::awake() { animator = getComponent<engine::Animator>(); }

void HumanBehaviour::describe(engine::TypeBuilder<HumanBehaviour>& t) {
    t.field("playerName", &HumanBehaviour::playerName).field("playerImage", &HumanBehaviour::playerImage)
        .field("defaultChargeAction", &HumanBehaviour::defaultChargeAction)
        .field("defaultAction", &HumanBehaviour::defaultAction);
}

}  // namespace game
