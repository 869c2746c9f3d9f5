#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Swaps the controllable hero for a cutscene's actors and back.
class Cinematics : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hero;
    engine::Ref<engine::SceneObject> actors;

    void EnableActors();
    void DisableActors();

    static void describe(engine::TypeBuilder<Cinematics>& t);
};

}  // namespace game
