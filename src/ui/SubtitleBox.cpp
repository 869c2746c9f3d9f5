/*
 * Multiplies the box image's own alpha by the subtitle line's, so that both fade together.
 */
#include "ui/SubtitleBox.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void SubtitleBox::awake() {
    box_ = object().getComponent<Image>();
    if (box_) boxAlpha_ = box_->color.a;
}

// After the cutscene director's update, which writes this frame's line.
void SubtitleBox::lateUpdate() {
    if (!box_) return;
    const Text* text = line.get();
    // A missing or empty line counts as 0; a box alpha of 0.8 over a line at 0.5 gives 0.4.
    const float lineAlpha = text && !text->text.empty() ? text->color.a : 0.0f;
    box_->color.a = boxAlpha_ * lineAlpha;
}

void SubtitleBox::describe(TypeBuilder<SubtitleBox>& t) { t.field("line", &SubtitleBox::line); }

}  // namespace game
