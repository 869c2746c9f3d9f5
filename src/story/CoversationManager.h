#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "story/Dialoague.h"

namespace engine {
class Animator;
class Image;
class Text;
class MenuInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class DialogAction;
class HumanBehaviour;

// The gameplay scene's conversation player: it queues a conversation's lines and types each out on the
// dialogue panel (child 0 the speaker's picture, 1 the name, 2 shown while a line is up, 3 the line). The
// panel's "next" control, Return, Space or the pad's South button moves on to the next line.
class CoversationManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> DialoguePanel;
    float duration = 0.07f;

    void DisplayDialog(const std::vector<Dialoague>& dialoagues, HumanBehaviour* behaviour, DialogAction* action,
                       bool usePicture);
    void DisplayDialogue();
    void DialogueAnimation(int index);

    // The conversation whose lines are being shown, or null between conversations.
    DialogAction* runningConversation() const { return talking_ ? ActionToHappen.get() : nullptr; }
    const Dialoague& currentLine() const { return DequeDialogue; }

    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<CoversationManager>& t);

private:
    engine::Routine delayedText(std::string CharArr);
    void showTypingMarker(bool shown);
    void setLine(const std::string& text);

    std::deque<Dialoague> Dialog;
    Dialoague DequeDialogue;
    engine::Ref<DialogAction> ActionToHappen;
    engine::RoutineHandle cr;
    bool talking_ = false;
    std::int64_t startFrame_ = -1;
    engine::Ref<engine::Animator> panelAnimator_;
    engine::Ref<engine::Image> picture_;
    engine::Ref<engine::Text> name_;
    engine::Ref<engine::SceneObject> typingMarker_;
    engine::Ref<engine::Text> line_;
    engine::MenuInput* menu_ = nullptr;
};

}  // namespace game
