/*
 * Prepares a level on awake by hiding its goals and initialising its enemy groups, then lets goals
 * be completed in turn through the shared currentGoal index.
 */
#include "levels/LevelBase.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void LevelBase::awake() {
    hideGoals();
    for (const engine::Ref<EnemyGroup>& group : enemyGroups)
        if (group) group->Init();
}

void LevelBase::hideGoals() {
    for (const engine::Ref<Goal>& goal : goals) {
        // A missing goal ends the hiding here and later goals keep their state, whereas awake
        // merely skips a missing group.
        if (!goal) return;
        goal->object().setActive(false);
    }
}

void LevelBase::CompleteCurrentGoal() { completeCurrentGoal(goals, currentGoal); }

void LevelBase::TaskComplete() {}

void LevelBase::describe(engine::TypeBuilder<LevelBase>& t) {
    t.field("goals", &LevelBase::goals).field("currentGoal", &LevelBase::currentGoal)
        .field("enemyGroups", &LevelBase::enemyGroups);
    // TaskComplete is virtual, so calling it through this pointer reaches the override of a
    // derived level.
    t.op("CompleteCurrentGoal", &LevelBase::CompleteCurrentGoal).op("TaskComplete", &LevelBase::TaskComplete);
}

}  // namespace game
