/*
 * Counts calls to one operation and fires a hook once a target set in the level data is reached.
 */
#include "levels/L4.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void L4::EnemyBeaten() {
    ++enemyBeaten;
    // With the default target of 2, calls 2 and 3 both fire; a target of 0 or 1 fires from the
    // first call.
    if (enemyBeaten >= targetNumberOfEnemiesBeaten) onAllEnemiesBeaten.invoke();
}

void L4::describe(engine::TypeBuilder<L4>& t) {
    t.field("goals", &L4::goals).field("currentGoal", &L4::currentGoal).field("checkPoints", &L4::checkPoints)
        .field("enemyBeaten", &L4::enemyBeaten).field("onAllEnemiesBeaten", &L4::onAllEnemiesBeaten)
        .field("targetNumberOfEnemiesBeaten", &L4::targetNumberOfEnemiesBeaten);
    t.op("InitGoals", &L4::InitGoals).op("CompleteCurrentGoal", &L4::CompleteCurrentGoal)
        .op("EnableCheckPoint", &L4::EnableCheckPoint).op("EnemyBeaten", &L4::EnemyBeaten);
}

}  // namespace game
