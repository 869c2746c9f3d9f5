#include "platform/ui/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {
constexpr float sliderStep = 0.1f;  // of the slider's range
}

void MenuNavigator::awake() { input_ = engine().system<MenuInput>(); }

void MenuNavigator::onEnable() {
    shown_.emplace_back(this);
    chosen_ = -1;
    step(+1);
}

void MenuNavigator::onDisable() {
    std::erase_if(shown_, [this](const Ref<MenuNavigator>& n) { return !n || n.get() == this; });
}

bool MenuNavigator::takesKeys() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (*it) return it->get() == this;
    return false;
}

bool MenuNavigator::reacts(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    const Selectable* item = items[index].get();
    return item && item->isInteractable();
}

Selectable* MenuNavigator::chosen() const { return reacts(chosen_) ? items[chosen_].get() : nullptr; }

void MenuNavigator::Select(int index) {
    if (!reacts(index)) return;
    chosen_ = index;
    showHighlight();
}

void MenuNavigator::update() {
    if (!chosen()) step(+1);  // the chosen item went away or stopped reacting (or was not enabled yet)
    if (!input_ || !takesKeys()) return;
    if (input_->pressed(MenuAction::Up)) step(-1);
    if (input_->pressed(MenuAction::Down)) step(+1);
    if (input_->pressed(MenuAction::Left)) leftOrRight(-1);
    if (input_->pressed(MenuAction::Right)) leftOrRight(+1);
    if (input_->pressed(MenuAction::Confirm)) confirm();
}

// Moves to the next item in `direction` that reacts, going round once; none reacting leaves none chosen.
void MenuNavigator::step(int direction) {
    const int count = static_cast<int>(items.size());
    const int from = chosen_ < 0 ? (direction > 0 ? -1 : 0) : chosen_;
    chosen_ = -1;
    for (int i = 1; i <= count; ++i) {
        const int candidate = ((from + direction * i) % count + count) % count;
        if (reacts(candidate)) {
            chosen_ = candidate;
            break;
        }
    }
    showHighlight();
}

void MenuNavigator::leftOrRight(int direction) {
    Selectable* item = chosen();
    if (auto* slider = dynamic_cast<Slider*>(item)) {
        float stepSize = sliderStep * (slider->maxValue - slider->minValue);
        if (slider->wholeNumbers) stepSize = std::max(1.0f, std::round(stepSize));
        slider->setValue(slider->value() + static_cast<float>(direction) * stepSize);
    } else if (auto* toggle = dynamic_cast<Toggle*>(item)) {
        toggle->setIsOn(!toggle->isOn());
    } else {
        step(direction);
    }
}

void MenuNavigator::confirm() {
    Selectable* item = chosen();
    if (auto* button = dynamic_cast<Button*>(item))
        button->click();
    else if (auto* toggle = dynamic_cast<Toggle*>(item))
        toggle->setIsOn(!toggle->isOn());
}

void MenuNavigator::showHighlight() {
    if (!highlight) return;
    const Selectable* item = chosen();
    highlight->object().setActive(item != nullptr);
    const RectTransform* rect = item ? item->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    highlight->anchorMin = rect->anchorMin;
    highlight->anchorMax = rect->anchorMax;
    highlight->pivot = rect->pivot;
    highlight->anchoredPosition = rect->anchoredPosition;
    highlight->sizeDelta = rect->sizeDelta + Vec2(2 * margin);
}

void MenuNavigator::describe(TypeBuilder<MenuNavigator>& t) {
    t.field("items", &MenuNavigator::items).field("highlight", &MenuNavigator::highlight)
        .field("margin", &MenuNavigator::margin);
    t.op("Select", &MenuNavigator::Select);
}

}  // namespace engine
