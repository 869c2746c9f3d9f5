/*
 * Polls the menu input found at awake once per frame and passes a released Back on to the button's
 * own click; without the input system or a button, nothing happens.
 */
#include "ui/ClickAtEscapeKey.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void ClickAtEscapeKey::awake() { input_ = engine().system<MenuInput>(); }

void ClickAtEscapeKey::update() {
    if (input_ && button && input_->released(MenuAction::Back)) button->click();
}

void ClickAtEscapeKey::describe(TypeBuilder<ClickAtEscapeKey>& t) { t.field("button", &ClickAtEscapeKey::button); }

}  // namespace game
