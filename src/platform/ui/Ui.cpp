/*
 * Holds the behaviour of the UI elements and makes them known to the type registry and the asset
 * loader. Pointer input reaches a control's state only if isInteractable allows it; a change of
 * value then updates the fill or graphic first and tells onValueChanged and the listeners after.
 * Canvases enter and leave the graphics world as they are enabled and disabled.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/GraphicsWorld.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/ui/KeyClick.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/OnScreenControls.h"

namespace engine {

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin).field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot).field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// Must run before onEnable, which lists the canvas only if the world is already found.
void Canvas::awake() { world_ = engine().system<GraphicsWorld>(); }

void Canvas::onEnable() {
    if (world_) world_->add(*this);
}

void Canvas::onDisable() {
    if (world_) world_->remove(*this);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("scaleFactor", &Canvas::scaleFactor).field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder);
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha).field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Keeps the fraction drawable: 1.2 becomes 1 and -0.5 becomes 0.
void Image::setFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }

void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color).field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount)
        .field("filled", &Image::filled).field("fillMethod", &Image::fillMethod)
        .field("raycastTarget", &Image::raycastTarget);
}

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment);
}

// Walks from the element itself up to the root, so a group on the same object counts too, and an
// inner group cannot undo what an outer one forbids. A group that lets raycasts through also
// refuses clicks made from code.
bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->object().getComponent<CanvasGroup>(); g && (!g->interactable || !g->blocksRaycasts))
            return false;
    return true;
}

// Pointer clicks and the registered "Click" operation both come through here, so both obey the
// same check.
void Button::click() {
    if (isInteractable()) onClick.invoke();
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable).field("onClick", &Button::onClick).op("Click", &Button::click);
}

// Clamps, then rounds: in a range of 0 to 10 with whole numbers, 7.6 is stored as 8 and 12 as 10.
// std::clamp needs minValue to be no greater than maxValue.
void Slider::setValueWithoutNotify(float v) {
    v = std::clamp(v, minValue, maxValue);
    value_ = wholeNumbers ? std::round(v) : v;
    showValue();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares what was stored, not what was asked for: a whole-number slider at 8 given 8.3 stays
    // at 8 and tells nobody, so a drag notifies once per step.
    if (value_ == before) return;
    onValueChanged.invoke();
    for (std::size_t i = 0; i < valueListeners_.size(); ++i) valueListeners_[i](value_);
}

void Slider::pointAt(const PointerEvent& e) {
    if (!isInteractable()) return;
    const std::optional<Vec2> at = elementPoint(object(), e.screen, e.position);
    // With a range of 10 to 20, a pointer a quarter of the way across gives 12.5. Dragging past
    // either edge holds the value at that end.
    if (at) setValue(minValue + std::clamp(at->x, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::showValue() {
    if (Image* f = fill.get()) f->setFillAmount(normalizedValue());
}

// An empty range gives 0 instead of dividing by zero; 15 in a range of 10 to 20 gives 0.5.
float Slider::normalizedValue() const {
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

// "value" is bound to the member itself, so setting it that way runs no listeners; awake() then
// brings the fill in line.
void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("interactable", &Slider::interactable).field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue).field("wholeNumbers", &Slider::wholeNumbers)
        .field("fill", &Slider::fill).field("value", &Slider::value_).field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
}

void Toggle::showState() {
    if (SceneObject* g = graphic.get()) g->setActive(isOn_);
}

// Setting the present state again does nothing, so listeners hear only real changes, and by then
// isOn() and the graphic already show the new state.
void Toggle::setIsOn(bool on) {
    if (isOn_ == on) return;
    isOn_ = on;
    showState();
    onValueChanged.invoke();
    for (std::size_t i = 0; i < valueListeners_.size(); ++i) valueListeners_[i](isOn_);
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
    t.field("interactable", &Toggle::interactable).field("isOn", &Toggle::isOn_).field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged).op("SetIsOn", &Toggle::setIsOn);
}

void registerUiTypes() {
    TypeRegistry& r = TypeRegistry::global();
    // These numbers must match the enum declarations: Radial360 is 4, not 2, and TextAlignment
    // counts up from 0 in declared order, so reordering it means changing this table.
    r.addEnum<FillMethod>("FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});
    r.addEnum<TextAlignment>("TextAlignment", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                               {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                               {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    r.add<RectTransform>("RectTransform");
    r.add<Canvas>("Canvas");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<Toggle>("Toggle");
    r.add<MenuNavigator>("MenuNavigator");
    r.add<OnScreenStick>("OnScreenStick");
    r.add<OnScreenLookPad>("OnScreenLookPad");
    r.add<OnScreenButton>("OnScreenButton");
    r.add<KeyClick>("KeyClick");
    // Builds a sprite from its entry in the JSON file. An unknown name throws, while a missing
    // shape falls back to "rect".
    Assets::addLoader<Sprite>([](const std::string& name, Assets& a) {
            const nlohmann::json sprites = a.readJson("ui/sprites.json");
            auto it = sprites.find(name);
            if (it == sprites.end()) throw std::runtime_error("no sprite '" + name + "' in ui/sprites.json");
            auto sprite = std::make_shared<Sprite>();
            sprite->name = name;
            sprite->shape = it->value("shape", "rect");
            // Three numbers give an opaque colour, a fourth sets alpha; a shorter or missing array
            // leaves the default colour.
            if (auto c = it->find("color"); c != it->end() && c->is_array() && c->size() >= 3)
                sprite->color = {(*c)[0], (*c)[1], (*c)[2], c->size() > 3 ? (*c)[3].get<float>() : 1.0f};
            return sprite;
    });
}

}  // namespace engine
