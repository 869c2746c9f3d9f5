#include "story/TimeLineEvents.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/SubtitleSettings.h"
#include "platform/ui/Ui.h"
#include "story/TimelineManager.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

void TimeLineEvents::enableStep() {
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->uIManager) return;
    hub->uIManager->OffControls(true);
    TimelineManager* timelines = hub->timelineManager.get();
    if (!timelines) return;
    if (isSkipable && timelines->skipButton) {
        timelines->skipButton->setActive(true);
        if (auto* button = timelines->skipButton->getComponent<Button>()) {
            button->onClick.removeAllListeners();
            Ref<TimelineManager> manager(timelines);
            button->onClick.addListener([manager] {
                if (manager) manager->skipCurrentCutScene();
            });
        }
    }
    const SubtitleSettings* subtitles = engine().system<SubtitleSettings>();
    if (timelines->Subtitle && (!subtitles || subtitles->enabled)) timelines->Subtitle->setActive(true);
    onEnable.invoke();
}

void TimeLineEvents::disableStep() {
    GameManager* hub = GameManager::instance.get();
    if (!hub) return;
    TimelineManager* timelines = hub->timelineManager.get();
    if (timelines && timelines->skipButton) timelines->skipButton->setActive(false);
    // Every cutscene gives the controls back at its end: one with neither end flag would otherwise leave the
    // HUD faded for good (the timeline manager warns of such cutscenes when the scene loads).
    if (hub->uIManager) hub->uIManager->OffControls(false);
    // The key that skipped the cutscene (Escape, the pad's Start) is still held as the controls come back: kept
    // away until let go, it does not also open the pause menu.
    if (auto* input = engine().system<TouchInput>()) input->keepHeldKeysAway();
    if (timelines && timelines->Subtitle) timelines->Subtitle->setActive(false);
    onDisable.invoke();
}

void TimeLineEvents::describe(TypeBuilder<TimeLineEvents>& t) {
    t.field("isSkipable", &TimeLineEvents::isSkipable).field("isCarCinematicEnd", &TimeLineEvents::isCarCinematicEnd)
        .field("normalCinematic", &TimeLineEvents::normalCinematic).field("onEnable", &TimeLineEvents::onEnable)
        .field("onDisable", &TimeLineEvents::onDisable);
}

}  // namespace game
