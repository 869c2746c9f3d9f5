/*
 * Counts calls to one operation and fires a hook once the count reaches two.
 */
#include "levels/L2.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void L2::EnemyBeaten() {
    ++midGameEnemiesBeaten;
    // Calls 2, 3 and 4 each invoke the hook.
    if (midGameEnemiesBeaten >= 2) onAllEnemiesBeaten.invoke();
}

void L2::describe(engine::TypeBuilder<L2>& t) {
    // MissionScript has no describe of its own, so its fields are listed here with the class's
    // own.
    t.field("goals", &L2::goals).field("currentGoal", &L2::currentGoal)
        .field("midGameEnemiesBeaten", &L2::midGameEnemiesBeaten).field("onAllEnemiesBeaten", &L2::onAllEnemiesBeaten)
        .field("checkPoints", &L2::checkPoints);
    t.op("InitGoals", &L2::InitGoals).op("CompleteCurrentGoal", &L2::CompleteCurrentGoal)
        .op("EnableCheckPoint", &L2::EnableCheckPoint).op("EnemyBeaten", &L2::EnemyBeaten);
}

}  // namespace game
