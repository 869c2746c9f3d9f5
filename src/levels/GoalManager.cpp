/*
 * Shows the current goal's text and is reached through one static instance set in `awake`. The
 * graphic and the text are switched separately, so the text can be hidden while the graphic stays.
 */
#include "levels/GoalManager.h"

#include "levels/Goal.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void GoalManager::awake() { Instance = this; }

void GoalManager::SetCurrentGoal(Goal* goal) {
    if (!goalGraphic) return;
    goalGraphic->setActive(true);
    // A null goal still shows the graphic, with the text it had before.
    if (goalInfo && goal) goalInfo->text = goal->info;
}

void GoalManager::SetGoalGraphic(bool val) {
    if (goalGraphic) goalGraphic->setActive(val);
}

void GoalManager::SetGoalActive(bool val) {
    if (goalInfo) goalInfo->object().setActive(val);
}

void GoalManager::ToggleGoal() {
    // Goes by the effective state: under a hidden parent the text counts as hidden, so the toggle
    // switches it on.
    if (goalInfo) goalInfo->object().setActive(!goalInfo->object().activeInHierarchy());
}

void GoalManager::describe(TypeBuilder<GoalManager>& t) {
    t.field("goalInfo", &GoalManager::goalInfo).field("goalGraphic", &GoalManager::goalGraphic);
    t.op("SetCurrentGoal", &GoalManager::SetCurrentGoal).op("SetGoalGraphic", &GoalManager::SetGoalGraphic)
        .op("SetGoalActive", &GoalManager::SetGoalActive).op("ToggleGoal", &GoalManager::ToggleGoal);
}

}  // namespace game
