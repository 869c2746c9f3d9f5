/*
 * Counts calls to one operation and fires a hook from the sixth call on.
 */
#include "levels/L3.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void L3::FireExtinguished() {
    ++firesExtinguished;
    // The count is not reset here: calls 6 and 7 both invoke the hook, so its listeners must cope
    // with repeats.
    if (firesExtinguished >= 6) onAllFiresExtinguished.invoke();
}

void L3::describe(engine::TypeBuilder<L3>& t) {
    t.field("goals", &L3::goals).field("currentGoal", &L3::currentGoal).field("checkPoints", &L3::checkPoints)
        .field("firesExtinguished", &L3::firesExtinguished)
        .field("onAllFiresExtinguished", &L3::onAllFiresExtinguished);
    t.op("InitGoals", &L3::InitGoals).op("CompleteCurrentGoal", &L3::CompleteCurrentGoal)
        .op("EnableCheckPoint", &L3::EnableCheckPoint).op("FireExtinguished", &L3::FireExtinguished);
}

}  // namespace game
