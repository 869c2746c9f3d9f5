#include "levels/Objective.h"

#include "core/GameManager.h"
#include "platform/data/TypeRegistry.h"
#include "ui/UIManager.h"

namespace game {

void Objective::enableStep() { onEnable.invoke(); }

void Objective::init() { onEnable.invoke(); }

// Not guarded against a second call: each call runs the hook, the panel and the ad request again.
void Objective::ObjectiveComplete() {
    onComplete.invoke();
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->uIManager) return;
    hub->uIManager->ObjectiveComplete();
    hub->showAds();
}

void Objective::ObjectiveFailed() {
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
