#pragma once
#include "levels/MissionScript.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Mission script of the flying lesson: reports every enemy beaten from the second on.
class L2 : public MissionScript {
public:
    int midGameEnemiesBeaten = 0;
    engine::EventHook onAllEnemiesBeaten;

    void EnemyBeaten();

    static void describe(engine::TypeBuilder<L2>& t);
};

}  // namespace game
