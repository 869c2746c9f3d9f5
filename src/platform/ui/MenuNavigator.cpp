#include "platform/ui/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/MenuInput.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {

constexpr float sliderStep = 0.1f;  // of the slider's range
constexpr float highlightMargin = 12;

}  // namespace

void MenuNavigator::awake() { input_ = engine().system<MenuInput>(); }

void MenuNavigator::onEnable() {
    shown_.emplace_back(this);
    selected_ = -1;  // chosen at the first update, once the items are enabled too
}

void MenuNavigator::onDisable() {
    std::erase_if(shown_, [this](const Ref<MenuNavigator>& n) { return !n || n.get() == this; });
}

bool MenuNavigator::takesKeys() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (*it) return it->get() == this;
    return false;
}

bool MenuNavigator::choosable(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return false;
    const Selectable* item = items[index].get();
    return item && item->isInteractable();
}

void MenuNavigator::Select(int index) {
    if (!choosable(index)) return;
    selected_ = index;
    placeHighlight();
}

void MenuNavigator::update() {
    if (!choosable(selected_)) {
        selected_ = -1;
        step(1);
    }
    if (!input_ || !takesKeys()) return;
    if (input_->pressed(MenuAction::Up)) step(-1);
    if (input_->pressed(MenuAction::Down)) step(1);
    if (input_->pressed(MenuAction::Left)) adjust(-1);
    if (input_->pressed(MenuAction::Right)) adjust(1);
    if (input_->pressed(MenuAction::Confirm)) confirm();
}

void MenuNavigator::step(int direction) {
    const int count = static_cast<int>(items.size());
    const int from = selected_ < 0 ? (direction > 0 ? -1 : 0) : selected_;
    for (int tried = 1; tried <= count; ++tried) {
        const int next = ((from + direction * tried) % count + count) % count;
        if (choosable(next)) return Select(next);
    }
    placeHighlight();
}

void MenuNavigator::adjust(int direction) {
    if (!choosable(selected_)) return;
    Selectable* item = items[selected_].get();
    if (auto* slider = dynamic_cast<Slider*>(item)) {
        float step = sliderStep * (slider->maxValue - slider->minValue);
        if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
        slider->setValue(slider->value() + static_cast<float>(direction) * step);
    }
    else if (auto* toggle = dynamic_cast<Toggle*>(item))
        toggle->setIsOn(!toggle->isOn());
}

void MenuNavigator::confirm() {
    if (!choosable(selected_)) return;
    Selectable* item = items[selected_].get();
    if (auto* button = dynamic_cast<Button*>(item))
        button->click();
    else if (auto* toggle = dynamic_cast<Toggle*>(item))
        toggle->setIsOn(!toggle->isOn());
}

void MenuNavigator::placeHighlight() {
    RectTransform* mark = highlight.get();
    if (!mark) return;
    const RectTransform* rect = choosable(selected_) ? items[selected_]->object().getComponent<RectTransform>() : nullptr;
    mark->object().setActive(rect != nullptr);
    if (!rect) return;
    mark->anchoredPosition = rect->anchoredPosition;
    mark->sizeDelta = rect->sizeDelta + Vec2(highlightMargin, highlightMargin);
}

void MenuNavigator::describe(TypeBuilder<MenuNavigator>& t) {
    t.field("items", &MenuNavigator::items).field("highlight", &MenuNavigator::highlight);
    t.op("Select", &MenuNavigator::Select);
}

}  // namespace engine
