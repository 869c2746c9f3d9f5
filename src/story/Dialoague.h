#pragma once
#include <string>

#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class ActionCharge;

// One line of a conversation: its text, the action a character plays while it is shown, and the hook run
// once the line starts typing.
struct Dialoague {
    std::string dialoague;
    engine::Ref<ActionCharge> action;
    engine::EventHook DialogEvent;

    static void describe(engine::TypeBuilder<Dialoague>& t);
};

}  // namespace game
