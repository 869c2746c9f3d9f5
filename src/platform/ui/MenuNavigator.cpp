/*
 * Moves a choice through a list of buttons by menu input and clicks the chosen one on Confirm.
 * Enabling picks the first button that reacts; each update first replaces a choice that no longer
 * does, then moves, then confirms, so Confirm acts on the newly chosen button. Each step also
 * refreshes the highlight.
 */
#include "platform/ui/MenuNavigator.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"

namespace engine {

void MenuNavigator::awake() { input_ = engine().system<MenuInput>(); }

void MenuNavigator::onEnable() {
    chosen_ = -1;
    step(+1);
}

Button* MenuNavigator::chosen() const {
    if (chosen_ < 0 || chosen_ >= static_cast<int>(buttons.size())) return nullptr;
    Button* button = buttons[chosen_].get();
    return button && button->isInteractable() ? button : nullptr;
}

void MenuNavigator::update() {
    if (!input_) return;
    if (!chosen()) step(+1);  // the chosen button went away or stopped reacting
    if (input_->pressed(MenuAction::Up) || input_->pressed(MenuAction::Left)) step(-1);
    if (input_->pressed(MenuAction::Down) || input_->pressed(MenuAction::Right)) step(+1);
    if (input_->pressed(MenuAction::Confirm))
        if (Button* button = chosen()) button->click();
}

// Moves to the next button in `direction` that reacts, going round once; none reacting leaves none chosen.
void MenuNavigator::step(int direction) {
    const int count = static_cast<int>(buttons.size());
    // With none chosen, forward starts at -1 to try button 0 first, and backward starts at 0 to
    // try the last.
    const int from = chosen_ < 0 ? (direction > 0 ? -1 : 0) : chosen_;
    chosen_ = -1;
    // The count-th try is the starting button itself, so a sole reacting button stays chosen.
    for (int i = 1; i <= count; ++i) {
        // The remainder of a negative number is negative in C++: with 3 buttons, -1 % 3 is -1, and
        // adding 3 gives 2.
        const int candidate = ((from + direction * i) % count + count) % count;
        if (buttons[candidate] && buttons[candidate]->isInteractable()) {
            chosen_ = candidate;
            break;
        }
    }
    showHighlight();
}

void MenuNavigator::showHighlight() {
    if (!highlight) return;
    const Button* button = chosen();
    highlight->object().setActive(button != nullptr);
    const RectTransform* rect = button ? button->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    highlight->anchorMin = rect->anchorMin;
    highlight->anchorMax = rect->anchorMax;
    highlight->pivot = rect->pivot;
    highlight->anchoredPosition = rect->anchoredPosition;
    // The margin counts on both sides: 4 makes the highlight 8 larger in width and height.
    highlight->sizeDelta = rect->sizeDelta + Vec2(2 * margin);
}

void MenuNavigator::describe(TypeBuilder<MenuNavigator>& t) {
    t.field("buttons", &MenuNavigator::buttons).field("highlight", &MenuNavigator::highlight)
        .field("margin", &MenuNavigator::margin);
}

}  // namespace engine
