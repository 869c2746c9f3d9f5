#pragma once
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Scene-preparation tools, bound to a hook: give every drawn part of the object a collider shaped like
// its mesh, or take the colliders away. Either removes this component when done.
class GenerateCollider : public engine::Component {
public:
    void GenerateChildColliders();
    void RemoveChildColliders();

    static void describe(engine::TypeBuilder<GenerateCollider>& t);
};

}  // namespace game
