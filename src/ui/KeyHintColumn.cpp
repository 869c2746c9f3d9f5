/*
 * Gathers the hint children once at awake and lays out the visible ones again every frame. With a
 * bottom of 20 and a spacing of 58, three hints whose middle one is hidden stand at 20 and 78.
 * Children added after awake are not stacked.
 */
#include "ui/KeyHintColumn.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"
#include "ui/KeyHint.h"

namespace game {

using namespace engine;

void KeyHintColumn::awake() {
    const Transform& column = transform();
    for (int i = 0; i < column.childCount(); ++i) {
        SceneObject& child = column.child(i)->object();
        auto* hint = child.getComponent<KeyHint>();
        auto* rect = child.getComponent<RectTransform>();
        if (hint && rect) slots_.push_back({hint, rect});
    }
    // Read before any layout moves the first hint, since lateUpdate overwrites this position.
    if (!slots_.empty()) bottom_ = slots_.front().rect->anchoredPosition.y;
}

// After the hints' own update, which decides which of them show this frame.
void KeyHintColumn::lateUpdate() {
    float y = bottom_;
    for (Slot& slot : slots_) {
        if (!slot.hint || !slot.rect || !slot.hint->shown()) continue;
        slot.rect->anchoredPosition.y = y;
        y += spacing;
    }
}

void KeyHintColumn::describe(TypeBuilder<KeyHintColumn>& t) { t.field("spacing", &KeyHintColumn::spacing); }

}  // namespace game
