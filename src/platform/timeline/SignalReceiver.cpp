/*
 * Runs the reactions listed for an incoming signal name and warns when none matches. The describe
 * functions register the fields by name, and Notify as an operation.
 */
#include "platform/timeline/SignalReceiver.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void SignalReceiver::Notify(std::string signal) {
    bool heard = false;
    // Names must match exactly; several entries with the same name all run, in list order.
    for (const SignalReaction& r : reactions)
        if (r.signal == signal) {
            r.reaction.invoke();
            heard = true;
        }
    if (!heard) engine().log().warning("SignalReceiver on '" + object().path() + "': no reaction to signal \"" + signal + "\"");
}

void SignalReaction::describe(TypeBuilder<SignalReaction>& t) {
    t.field("signal", &SignalReaction::signal).field("reaction", &SignalReaction::reaction);
}

void SignalReceiver::describe(TypeBuilder<SignalReceiver>& t) {
    t.field("reactions", &SignalReceiver::reactions);
    t.op("Notify", &SignalReceiver::Notify);
}

}  // namespace engine
