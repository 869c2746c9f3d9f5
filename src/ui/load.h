#pragma once
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Hides its scene object four seconds of game time after the scene starts.
class load : public engine::Component {
public:
    void start() override;
    void NOW();

    static void describe(engine::TypeBuilder<load>& t);
};

}  // namespace game
