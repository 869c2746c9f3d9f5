#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {

template <class T> class TypeBuilder;

struct SignalReaction {
    std::string signal;
    EventHook reaction;
    static void describe(TypeBuilder<SignalReaction>& t);
};

// Where a timeline's signal track sends its markers: each signal runs the hooks listed for its name, so the
// scene decides what a moment of a cutscene does.
class SignalReceiver : public Component {
public:
    std::vector<SignalReaction> reactions;

    // Runs every reaction to `signal`; a signal nothing reacts to is logged.
    void Notify(std::string signal);

    static void describe(TypeBuilder<SignalReceiver>& t);
};

}  // namespace engine
