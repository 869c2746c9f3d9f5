#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class BombUI;

// The bomb in the world: `InitializeBomb`, bound to a hook in the scene, starts the wire-cutting attempt on
// its bomb screen.
class Bomb : public engine::Component {
public:
    engine::Ref<BombUI> ui;

    void InitializeBomb();

    static void describe(engine::TypeBuilder<Bomb>& t);
};

}  // namespace game
