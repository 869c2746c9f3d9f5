#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Mission script of the first patrol: counts the goons beaten and reports the second one.
class L1 : public engine::Component {
public:
    int numberOfGoonsBeaten = 0;
    engine::EventHook onGoonsBeaten;

    void GoonBeaten();

    static void describe(engine::TypeBuilder<L1>& t);
};

}  // namespace game
