/*
 * Wraps camera, panel and control changes around a conversation played by the manager in
 * GameManager::instance. RunDialog makes them and hands over the lines with itself as the action
 * to call back; after the last line the manager calls DialogueEnd, which reverses them and then
 * runs the end hook. Which camera has the view is decided by switching this conversation's camera
 * on and off and moving its priority between 11 and 10.
 */
#include "story/DialogAction.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "player/ActionCharge.h"
#include "player/HumanBehaviour.h"
#include "story/CoversationManager.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

namespace {

// The brain whose default blend a conversation sets, or null when the hub lacks one.
CameraBrain* brain(GameManager& hub) { return hub.cameraManager ? hub.cameraManager->Brain.get() : nullptr; }

// The panel's parent is switched along with it, outermost first when opening and last when
// closing. A panel without a parent is switched alone.
void switchPanel(const CoversationManager& manager, bool on) {
    SceneObject* panel = manager.DialoguePanel.get();
    if (!panel) return;
    SceneObject* container = panel->transform().parent() ? &panel->transform().parent()->object() : nullptr;
    if (on) {
        if (container) container->setActive(true);
        panel->setActive(true);
    } else {
        panel->setActive(false);
        if (container) container->setActive(false);
    }
}

}  // namespace

void DialogAction::RunDialog() {
    GameManager* hub = GameManager::instance.get();
    if (!hub || !hub->conversationManager) return;
    CoversationManager& manager = *hub->conversationManager;
    // A conversation cut short never reaches DialogueEnd, so its camera is released here;
    // otherwise two cameras could stand at priority 11. Running the same conversation again skips
    // this.
    if (DialogAction* replaced = manager.runningConversation(); replaced && replaced != this) replaced->ReleaseCamera();
    CameraBrain* cameraBrain = brain(*hub);
    if (!cameraBrain) return;
    // Set ahead of the camera change, so that the move to the speaker uses this blend.
    cameraBrain->defaultBlend = FocusStart;
    if (camera) {
        camera->object().setActive(true);
        camera->priority = 11;  // above the gameplay cameras' 10, so the brain blends to it
    }
    switchPanel(manager, true);
    if (!hub->uIManager) return;
    hub->uIManager->OffControls(true);
    // Passing this makes runningConversation return this object and sends the closing call back to
    // it.
    manager.DisplayDialog(Dialogues, behaviour.get(), this, UsePicture);
}

// The panel argument is not used; the panel to close is taken from the hub's conversation manager.
void DialogAction::DialogueEnd(SceneObject*) {
    GameManager* hub = GameManager::instance.get();
    if (!hub) return;
    CameraBrain* cameraBrain = brain(*hub);
    if (!cameraBrain) return;
    cameraBrain->defaultBlend = FocusEnd;
    ReleaseCamera();
    if (!hub->uIManager) return;
    hub->uIManager->OffControls(false);
    // The press that closed the conversation (Space, the pad's South) is no jump: held keys stay away from
    // the game until they are let go.
    if (auto* input = engine().system<TouchInput>()) input->keepHeldKeysAway();
    if (!hub->conversationManager) return;
    switchPanel(*hub->conversationManager, false);
    // Runs after the panel is closed: a conversation started from this hook opens the panel again,
    // and an earlier call would have it closed under the new lines.
    DialogEndEvent.invoke();
    if (EndWithDefaultAction && behaviour && behaviour->defaultChargeAction) behaviour->defaultChargeAction->setAction(true);
}

void DialogAction::ReleaseCamera() {
    if (!camera) return;
    camera->object().setActive(false);
    camera->priority = 10;
}

void DialogAction::describe(TypeBuilder<DialogAction>& t) {
    t.field("UsePicture", &DialogAction::UsePicture).field("EndWithDefaultAction", &DialogAction::EndWithDefaultAction)
        .field("behaviour", &DialogAction::behaviour).field("Dialogues", &DialogAction::Dialogues)
        .field("DialogEndEvent", &DialogAction::DialogEndEvent).field("camera", &DialogAction::camera)
        .field("FocusStart", &DialogAction::FocusStart).field("FocusEnd", &DialogAction::FocusEnd);
    t.op("RunDialog", &DialogAction::RunDialog).op("DialogueEnd", &DialogAction::DialogueEnd);
}

}  // namespace game
