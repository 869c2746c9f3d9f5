/*
 * Walks a mission through a list of goals by switching their objects on and off. Activating a
 * goal's object runs `onEnable`, which puts its text on the display, so the list functions touch
 * the display directly only to hide it after the last goal.
 */
#include "levels/Goal.h"

#include "levels/GoalManager.h"
#include "levels/Objective.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void Goal::onEnable() {
    if (GoalManager* display = GoalManager::Instance.get()) display->SetCurrentGoal(this);
    if (engine().tracing()) {
        const Objective* level = object().getComponentInParent<Objective>();
        // -1 stands for a goal with no `Objective` above it.
        engine().trace("goal", {{"level", level ? level->object().transform().siblingIndex() : -1},
                                {"index", object().transform().siblingIndex()}, {"text", info}});
    }
}

void Goal::describe(engine::TypeBuilder<Goal>& t) { t.field("info", &Goal::info); }

void completeCurrentGoal(const std::vector<engine::Ref<Goal>>& goals, int& currentGoal) {
    const int count = static_cast<int>(goals.size());
    // Also stops calls after the end, where the index equals the count.
    if (currentGoal < 0 || currentGoal >= count || !goals[currentGoal]) return;
    goals[currentGoal]->object().setActive(false);
    ++currentGoal;
    // With three goals, finishing index 2 makes it 3, so there is no next goal to show.
    if (currentGoal == count) {
        if (GoalManager* display = GoalManager::Instance.get()) display->SetGoalGraphic(false);
        return;
    }
    if (Goal* next = goals[currentGoal].get()) next->object().setActive(true);
}

bool resumeAtGoal(const std::vector<engine::Ref<Goal>>& goals, int& currentGoal, const Goal& goal) {
    int at = -1;
    // If the list holds the goal twice, the later position wins.
    for (int i = 0; i < static_cast<int>(goals.size()); ++i)
        if (goals[i].get() == &goal) at = i;
    if (at < 0) return false;
    for (const engine::Ref<Goal>& other : goals)
        if (other && other.get() != &goal) other->object().setActive(false);
    currentGoal = at;
    goals[at]->object().setActive(true);
    return true;
}

}  // namespace game
