#include "levels/MissionScript.h"

#include "levels/GoalManager.h"

namespace game {

using namespace engine;

namespace {
// A missing entry ends the pass there, as any missing reference ends the operation that needs it.
bool setAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& o : objects) {
        if (!o) return false;
        o->setActive(active);
    }
    return true;
}
}  // namespace

void MissionScript::InitGoals() {
    if (goals.empty()) {
        if (GoalManager* display = GoalManager::Instance.get()) display->SetGoalGraphic(false);
        return;
    }
    for (const Ref<Goal>& goal : goals) {
        if (!goal) return;
        goal->object().setActive(false);
    }
    setAllActive(checkPoints, false);
}

void MissionScript::CompleteCurrentGoal() { completeCurrentGoal(goals, currentGoal); }

void MissionScript::EnableCheckPoint(int index) {
    if (index < 0 || index >= static_cast<int>(checkPoints.size())) return;
    if (setAllActive(checkPoints, false)) checkPoints[index]->setActive(true);
}

}  // namespace game
