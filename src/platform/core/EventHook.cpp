/*
 * Binds component operations by name and calls them, followed by plain listeners, when the hook is
 * invoked. addEntry does the checking up front, so invoke only has to skip entries whose target is
 * gone or whose operation is null. Exceptions from a call are not caught here and end the round.
 */
#include "platform/core/EventHook.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void EventHook::invoke() const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        Component* target = e.target.get();
        if (!target || !e.operation) continue;
        Engine& engine = target->engine();
        // Tested first so that the path and JSON are not built when nobody records them.
        if (engine.tracing())
            engine.trace("hook", {{"target", target->object().path()},
                                  {"component", std::string(target->typeName())},
                                  {"operation", e.operation->name}});
        e.operation->call(*target, e.argument);
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        auto listener = listeners_[i];  // a listener may clear the list while it runs
        listener();
    }
}

void EventHook::addEntry(Component& target, std::string_view operation, HookArgument argument) {
    // typeid of the reference gives the target's actual class, so operations are looked up on that
    // and not on Component.
    const TypeInfo* type = TypeRegistry::global().find(typeid(target));
    const OperationInfo* op = type ? type->findOperation(operation) : nullptr;
    if (!op) throw std::invalid_argument("no bindable operation " + std::string(operation));
    // A non-empty text describes what is wrong with the argument; throwing here leaves the entries
    // unchanged.
    if (const std::string problem = op->check(argument); !problem.empty())
        throw std::invalid_argument(std::string(operation) + ": " + problem);
    entries_.push_back({Ref<Component>(&target), op, std::move(argument)});
}

}  // namespace engine
