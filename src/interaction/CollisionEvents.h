#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Runs `CollisionEnter` when a collision begins with an object whose tag is one of `Tag`: the other rigid
// body's object, or the other collider's when it has no body.
class CollisionEvents : public engine::Component {
public:
    std::vector<std::string> Tag;
    engine::EventHook CollisionEnter;

    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<CollisionEvents>& t);
};

}  // namespace game
