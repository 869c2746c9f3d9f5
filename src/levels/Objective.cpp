#include "levels/Objective.h"

#include "core/GameManager.h"
#include "levels/Goal.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "ui/UIManager.h"

namespace game {

void Objective::enableStep() { onEnable.invoke(); }

void Objective::init() { onEnable.invoke(); }

// The goal on screen when the level ended: for a failure, what the player was stuck on.
std::string Objective::currentGoalText() const {
    std::vector<Goal*> goals;
    object().getComponentsInChildren<Goal>(goals);
    return goals.empty() ? "" : goals.front()->info;
}

void Objective::traceOutcome(const char* result) {
    if (!engine().tracing()) return;
    engine().trace("objective", {{"level", object().transform().siblingIndex()}, {"result", result},
                                 {"reason", currentGoalText()}});
}

// Not guarded against a second call: each call runs the hook, the panel and the ad request again.
void Objective::ObjectiveComplete() {
    traceOutcome("complete");
    onComplete.invoke();
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->uIManager) return;
    hub->uIManager->ObjectiveComplete();
    hub->showAds();
}

void Objective::ObjectiveFailed() {
    traceOutcome("failed");
    failed_ = true;
    onFailed.invoke();
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->uIManager) return;
    hub->uIManager->ObjectiveFail();
    hub->showAds();
}

void Objective::describe(engine::TypeBuilder<Objective>& t) {
    t.field("onEnable", &Objective::onEnable).field("onComplete", &Objective::onComplete)
        .field("onFailed", &Objective::onFailed);
    t.op("init", &Objective::init).op("ObjectiveComplete", &Objective::ObjectiveComplete)
        .op("ObjectiveFailed", &Objective::ObjectiveFailed);
}

}  // namespace game
