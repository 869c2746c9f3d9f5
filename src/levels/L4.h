#pragma once
#include "levels/MissionScript.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Mission script of the warehouse raid: reports every enemy beaten once the target is reached.
class L4 : public MissionScript {
public:
    int enemyBeaten = 0;
    engine::EventHook onAllEnemiesBeaten;
    int targetNumberOfEnemiesBeaten = 2;

    void EnemyBeaten();

    static void describe(engine::TypeBuilder<L4>& t);
};

}  // namespace game
