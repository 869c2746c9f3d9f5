#include "camera/CameraFocus.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "story/CoversationManager.h"
#include "story/TimelineManager.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

void CameraFocus::start() {
    if (cameraManager) return;
    takeManagers();
    setBrainBlend(defaultBlend);
    invoke(autoFocusDelay, [this] { Focus(); });
}

// Without a GameManager the managers stay as they were, and whatever needs them is skipped.
void CameraFocus::takeManagers() {
    GameManager* hub = GameManager::instance.get();
    if (!hub) return;
    cameraManager = hub->cameraManager.get();
    uIManager = hub->uIManager.get();
}

void CameraFocus::setBrainBlend(const CameraBlendDefinition& blend) {
    if (cameraManager && cameraManager->Brain) cameraManager->Brain->defaultBlend = blend;
}

void CameraFocus::Focus() {
    takeManagers();
    setBrainBlend(FocusStart);
    startTime = FocusStart.time;
    if (VirtualCamera) {
        VirtualCamera->object().setActive(true);
        VirtualCamera->priority = focusPriority;
    }
    if (uIManager) uIManager->OffControls(offControls);
    focusing_ = true;
    startRoutine(arrival());
}

Routine CameraFocus::arrival() {
    co_await WaitForSeconds{startTime};
    focusStartEvent.invoke();
    if (!endManually) startRoutine(comeBack(focusEndDelay));
}

void CameraFocus::EndFoucs() {
    if (!endManually) return;
    startTime = FocusEnd.time;
    startRoutine(comeBack(startTime));
}

Routine CameraFocus::comeBack(float delay) {
    co_await WaitForSeconds{delay};
    setBrainBlend(FocusEnd);
    release();
    focusEndEvent.invoke();
}

void CameraFocus::release() {
    focusing_ = false;
    if (VirtualCamera) VirtualCamera->object().setActive(false);
    if (uIManager && !controlsHeldElsewhere()) uIManager->OffControls(false);
}

// A conversation or a cutscene that runs when the shot ends has the controls; it gives them back at its own end.
bool CameraFocus::controlsHeldElsewhere() const {
    GameManager* hub = GameManager::instance.get();
    if (!hub) return false;
    if (hub->conversationManager && hub->conversationManager->runningConversation()) return true;
    const TimelineManager* cutscenes = hub->timelineManager.get();
    return cutscenes && cutscenes->playableDirector &&
           cutscenes->playableDirector->state() == engine::PlayState::Playing;
}

// A shot cut short (its object switched off, or the component disabled) still gives the camera and the
// controls back; its end hook does not fire, since the shot did not end.
void CameraFocus::onDisable() {
    if (!focusing_) return;
    stopAllRoutines();
    setBrainBlend(FocusEnd);
    release();
}

void CameraFocus::describe(TypeBuilder<CameraFocus>& t) {
    t.field("VirtualCamera", &CameraFocus::VirtualCamera).field("FocusStart", &CameraFocus::FocusStart)
        .field("focusStartEvent", &CameraFocus::focusStartEvent).field("FocusEnd", &CameraFocus::FocusEnd)
        .field("focusEndEvent", &CameraFocus::focusEndEvent).field("defaultBlend", &CameraFocus::defaultBlend)
        .field("offControls", &CameraFocus::offControls).field("endManually", &CameraFocus::endManually)
        .field("focusEndDelay", &CameraFocus::focusEndDelay).field("gameManager", &CameraFocus::gameManager)
        .field("cameraManager", &CameraFocus::cameraManager).field("uIManager", &CameraFocus::uIManager);
    t.op("Focus", &CameraFocus::Focus).op("EndFoucs", &CameraFocus::EndFoucs);
}

}  // namespace game
