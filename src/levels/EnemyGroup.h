#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A group of enemies (the object's direct children): hidden when its level starts, released together, and
// reported defeated once the defeats reach the number of children (and again at every later defeat).
class EnemyGroup : public engine::Component {
public:
    int enemiesBeaten = 0;
    engine::EventHook onEnemiesGroupDefeated;

    void Init();
    void DisableEnemies();
    void EnableEnemies();
    void EnemyBeaten();

    static void describe(engine::TypeBuilder<EnemyGroup>& t);

private:
    void setEnemiesActive(bool active);
};

}  // namespace game
