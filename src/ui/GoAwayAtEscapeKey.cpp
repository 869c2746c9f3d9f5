#include "ui/GoAwayAtEscapeKey.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"

namespace game {

using namespace engine;

void GoAwayAtEscapeKey::awake() { input_ = engine().system<TouchInput>(); }

void GoAwayAtEscapeKey::update() {
    if (input_ && input_->menuKeyUp(KeyCode::Escape)) object().setActive(false);
}

void GoAwayAtEscapeKey::describe(TypeBuilder<GoAwayAtEscapeKey>&) {}

}  // namespace game
