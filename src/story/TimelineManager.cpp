/*
 * Plays cutscenes by index through one shared PlayableDirector and ends the current one early by
 * moving its time. The skip button's visibility doubles as the permission to skip by key, so no
 * separate flag is kept here. When it awakes it also logs a warning for cutscenes that have
 * neither end flag.
 */
#include "story/TimelineManager.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/core/Scene.h"
#include "platform/timeline/PlayableDirector.h"
#include "story/TimeLineEvents.h"

namespace game {

using namespace engine;

// The scene's cutscenes are checked once, as it loads: their objects are usually inactive until played.
void TimelineManager::awake() {
    menu_ = engine().system<MenuInput>();
    object().scene().forEachObject([this](SceneObject& o) {
        const auto* events = o.getComponent<TimeLineEvents>();
        if (events && !events->isCarCinematicEnd && !events->normalCinematic)
            engine().log().warning("TimeLineEvents on '" + o.path() +
                                   "': neither isCarCinematicEnd nor normalCinematic is set; the controls come back "
                                   "when the cutscene ends");
    });
}

void TimelineManager::PlayCutScene(int index) {
    // An index outside the list is ignored without a message, while an empty entry inside it is
    // logged as an error.
    if (index < 0 || index >= static_cast<int>(timelineAssets.size())) return;
    const TimelineRef& timeline = timelineAssets[index];
    if (!timeline) {
        engine().log().error("no playable assest present in " + std::to_string(index) + " index of  list");
        return;
    }
    if (!playableDirector) return;
    // The asset has to be in place before play, because the director is shared and may still hold
    // the previous cutscene.
    playableDirector->setPlayableAsset(timeline);
    playableDirector->play();
}

void TimelineManager::skipCurrentCutScene() {
    // Jumps to the end instead of stopping: 12 s into a 40 s timeline, the time becomes 40.
    if (playableDirector) playableDirector->setTime(playableDirector->duration());
}

// While the skip button is offered, Escape and the pad's Start or East button skip as the button does.
void TimelineManager::update() {
    // activeInHierarchy also counts the button's parents, so a button hidden by one of them blocks
    // the keys too.
    if (!menu_ || !skipButton || !skipButton->activeInHierarchy()) return;
    if (menu_->pressed(MenuAction::Back)) skipCurrentCutScene();
}

void TimelineManager::describe(TypeBuilder<TimelineManager>& t) {
    t.field("playableDirector", &TimelineManager::playableDirector).field("timelineAssets", &TimelineManager::timelineAssets)
        .field("skipButton", &TimelineManager::skipButton).field("Subtitle", &TimelineManager::Subtitle);
    t.op("PlayCutScene", &TimelineManager::PlayCutScene).op("skipCurrentCutScene", &TimelineManager::skipCurrentCutScene);
}

}  // namespace game
