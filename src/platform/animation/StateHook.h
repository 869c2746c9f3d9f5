#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/TypeRegistry.h"

namespace engine {

class Animator;

// The stable 32-bit hash by which parameters and states are addressed (FNV-1a of the name).
constexpr int animationHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// What a layer plays: a state and how far into it.
struct StateInfo {
    int nameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;  // whole cycles played plus the fraction of the current one
    float length = 0;          // seconds of one cycle at the state's current speed
    float speed = 1;           // the state's speed with its speed parameter and the animator's speed
    bool loop = false;

    bool isName(std::string_view name) const { return animationHash(name) == nameHash; }
    bool isTag(std::string_view tag) const { return animationHash(tag) == tagHash; }
};

// Code attached to one state of a controller. The animator makes one instance per state per animator, by the
// registered type name listed in the controller asset, with fields read from that entry. Hooks run inside
// the animation step; a cross-fade or play they request takes effect in the next animation step.
class StateHook {
public:
    virtual ~StateHook() = default;
    virtual void onStateEnter(Animator& animator, const StateInfo& state, int layer) {}
    virtual void onStateUpdate(Animator& animator, const StateInfo& state, int layer) {}
    virtual void onStateExit(Animator& animator, const StateInfo& state, int layer) {}
};

// The state hook types known by name. A type registers once, with its fields described like a component's:
//   struct AttackCode : StateHook {
//       float cd = 0;
//       static void describe(TypeBuilder<AttackCode>& t) { t.field("cd", &AttackCode::cd); }
//   };
//   StateHookTypes::global().add<AttackCode>("AttackCode");
class StateHookTypes {
public:
    struct Type {
        std::string name;
        std::function<std::unique_ptr<StateHook>()> create;
        std::function<void*(StateHook&)> self;  // the hook as its own type, for the field readers
        TypeInfo fields;
    };

    static StateHookTypes& global();
    template <class T> void add(std::string name);
    const Type* find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<Type>> types_;
};

// A new hook of `type` with the fields given in `entry` (the asset's hook object; its "type" key is skipped).
// Each problem with a field is appended to `problems` as "field: what is wrong".
std::unique_ptr<StateHook> makeStateHook(const StateHookTypes::Type& type, const nlohmann::json& entry, Assets& assets,
                                         std::vector<std::string>& problems);

template <class T>
void StateHookTypes::add(std::string name) {
    static_assert(std::is_base_of_v<StateHook, T> && std::is_default_constructible_v<T>);
    if (find(name)) return;
    auto type = std::make_unique<Type>(Type{name, [] { return std::unique_ptr<StateHook>(std::make_unique<T>()); },
                                            [](StateHook& h) -> void* { return static_cast<T*>(&h); },
                                            TypeInfo(name, typeid(T))});
    if constexpr (Described<T>) {
        TypeBuilder<T> builder(type->fields);
        T::describe(builder);
    }
    types_.push_back(std::move(type));
}

}  // namespace engine
