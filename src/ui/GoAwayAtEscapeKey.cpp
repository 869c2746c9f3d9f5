/*
 * Polls the menu input each frame and deactivates its own scene object on a released Back; without
 * the input system it does nothing.
 */
#include "ui/GoAwayAtEscapeKey.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"

namespace game {

using namespace engine;

void GoAwayAtEscapeKey::awake() { input_ = engine().system<MenuInput>(); }

void GoAwayAtEscapeKey::update() {
    if (input_ && input_->released(MenuAction::Back)) object().setActive(false);
}

void GoAwayAtEscapeKey::describe(TypeBuilder<GoAwayAtEscapeKey>&) {}

}  // namespace game
