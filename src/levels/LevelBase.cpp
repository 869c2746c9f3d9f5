#include "levels/LevelBase.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void LevelBase::awake() {
    for (const engine::Ref<Goal>& goal : goals) {
        if (!goal) return;
        goal->object().setActive(false);
    }
}

void LevelBase::CompleteCurrentGoal() { completeCurrentGoal(goals, currentGoal); }

void LevelBase::TaskComplete() {}

void LevelBase::describe(engine::TypeBuilder<LevelBase>& t) {
    t.field("goals", &LevelBase::goals).field("currentGoal", &LevelBase::currentGoal);
    t.op("CompleteCurrentGoal", &LevelBase::CompleteCurrentGoal).op("TaskComplete", &LevelBase::TaskComplete);
}

}  // namespace game
