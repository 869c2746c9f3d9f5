#pragma once
#include "levels/MissionScript.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Mission script of the burning street: reports every fire put out from the sixth on.
class L3 : public MissionScript {
public:
    int firesExtinguished = 0;
    engine::EventHook onAllFiresExtinguished;

    void FireExtinguished();

    static void describe(engine::TypeBuilder<L3>& t);
};

}  // namespace game
