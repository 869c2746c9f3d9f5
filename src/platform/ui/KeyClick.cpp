/*
 * Turns a key press into a click of the Button on the same object; both lookups happen once, in
 * awake, so a Button added later goes unnoticed.
 */
#include "platform/ui/KeyClick.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"

namespace engine {

void KeyClick::awake() {
    input_ = engine().system<TouchInput>();
    button_ = getComponent<Button>();
}

void KeyClick::update() {
    if (input_ && button_ && key != KeyCode::None && input_->getKeyDown(key)) button_->click();
}

void KeyClick::describe(TypeBuilder<KeyClick>& t) { t.field("key", &KeyClick::key); }

}  // namespace engine
