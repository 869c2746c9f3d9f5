#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A zone: runs its hooks when a collider whose tag is one of `Tag` (exactly; an empty list matches nothing)
// enters its trigger volume, stays in it (every physics step) or leaves it. Entering also plays the zone chime
// (sound effect 4).
class TriggerEvents : public engine::Component {
public:
    static constexpr int enterSound = 4;

    std::vector<std::string> Tag;
    engine::EventHook TriggerEnter;
    engine::EventHook TriggerStay;
    engine::EventHook TriggerExit;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<TriggerEvents>& t);
};

// Whether `tag` is one of `tags`, case-sensitive.
bool hasTag(const std::vector<std::string>& tags, const std::string& tag);

}  // namespace game
