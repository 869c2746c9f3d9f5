#include "story/CoversationManager.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Utf8.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"
#include "player/ActionCharge.h"
#include "player/HumanBehaviour.h"
#include "story/DialogAction.h"

namespace game {

using namespace engine;

namespace {

template <class T>
T* onChild(SceneObject& parent, int index) {
    if (parent.transform().childCount() <= index) return nullptr;
    return parent.transform().child(index)->object().getComponent<T>();
}

SceneObject* childObject(SceneObject& parent, int index) {
    if (parent.transform().childCount() <= index) return nullptr;
    return &parent.transform().child(index)->object();
}

}  // namespace

void Dialoague::describe(TypeBuilder<Dialoague>& t) {
    t.field("dialoague", &Dialoague::dialoague).field("action", &Dialoague::action)
        .field("DialogEvent", &Dialoague::DialogEvent);
}

void CoversationManager::awake() {
    menu_ = engine().system<MenuInput>();
    if (!DialoguePanel) return;
    SceneObject& panel = *DialoguePanel;
    panelAnimator_.reset(panel.getComponent<Animator>());
    picture_.reset(onChild<Image>(panel, 0));
    name_.reset(onChild<Text>(panel, 1));
    typingMarker_.reset(childObject(panel, 2));
    line_.reset(onChild<Text>(panel, 3));
}

void CoversationManager::DisplayDialog(const std::vector<Dialoague>& dialoagues, HumanBehaviour* behaviour,
                                       DialogAction* action, bool usePicture) {
    ActionToHappen.reset(action);
    talking_ = true;
    Dialog.clear();
    for (const Dialoague& line : dialoagues) Dialog.push_back(line);
    startFrame_ = time().frameCount;
    // A conversation without a speaker (or a panel without a header) still plays its lines.
    if (behaviour && picture_ && name_) {
        picture_->sprite = behaviour->playerImage;
        name_->text = behaviour->playerName;
        name_->object().setActive(!usePicture);
        picture_->object().setActive(usePicture);
    }
    DisplayDialogue();
}

void CoversationManager::DisplayDialogue() {
    showTypingMarker(false);
    setLine({});
    if (Dialog.empty()) {
        if (!talking_) return;  // the last line was already dismissed
        talking_ = false;
        DialogueAnimation(1);
        if (ActionToHappen) ActionToHappen->DialogueEnd(DialoguePanel.get());
        if (DequeDialogue.action) DequeDialogue.action->setAction(false);
        return;
    }
    DialogueAnimation(0);
    DequeDialogue = std::move(Dialog.front());
    Dialog.pop_front();
    if (DequeDialogue.action) DequeDialogue.action->setAction(true);
    if (cr) {
        stopRoutine(cr);
        cr = {};
    }
    cr = startRoutine(delayedText(DequeDialogue.dialoague));
    DequeDialogue.DialogEvent.invoke();
}

void CoversationManager::DialogueAnimation(int index) {
    if (panelAnimator_) panelAnimator_->setInteger("state", index);
}

// One character (not one byte) at a time, so a letter of several UTF-8 bytes never shows half-written.
Routine CoversationManager::delayedText(std::string CharArr) {
    showTypingMarker(true);
    setLine({});
    for (std::size_t at = 0; at < CharArr.size();) {
        const std::size_t length = utf8CharLength(CharArr, at);
        if (line_) line_->text.append(CharArr, at, length);
        at += length;
        co_await WaitForSeconds{duration};
    }
}

// Return, Space and the pad's South button move on as the panel's "next" control does; they are read beside
// the touch input, which is suspended while the conversation has the controls.
void CoversationManager::update() {
    // The press that started the conversation does not also dismiss its first line.
    if (!talking_ || !menu_ || time().frameCount == startFrame_) return;
    if (menu_->pressed(MenuAction::Confirm)) DisplayDialogue();
}

void CoversationManager::showTypingMarker(bool shown) {
    if (typingMarker_) typingMarker_->setActive(shown);
}

void CoversationManager::setLine(const std::string& text) {
    if (line_) line_->text = text;
}

void CoversationManager::describe(TypeBuilder<CoversationManager>& t) {
    t.field("DialoguePanel", &CoversationManager::DialoguePanel).field("duration", &CoversationManager::duration);
    t.op("DisplayDialogue", &CoversationManager::DisplayDialogue).op("DialogueAnimation", &CoversationManager::DialogueAnimation);
}

}  // namespace game
