#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Ref.h"

namespace engine {

class Component;
class SceneObject;
struct OperationInfo;

// The fixed argument of a data-bound hook entry.
using HookArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

// A list of calls bound in scene data (target component, operation, optional fixed argument) plus
// listeners added at run time. Invoking calls the entries in order, then the listeners.
class EventHook {
public:
    struct Entry {
        Ref<Component> target;
        const OperationInfo* operation = nullptr;
        HookArgument argument;
    };

    void invoke() const;
    // Binds an operation of `target`'s registered type by name; throws std::invalid_argument when the type
    // has no such operation or the argument does not fit it.
    void addEntry(Component& target, std::string_view operation, HookArgument argument = {});
    void addEntry(Entry entry) { entries_.push_back(std::move(entry)); }
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    bool empty() const { return entries_.empty() && listeners_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
