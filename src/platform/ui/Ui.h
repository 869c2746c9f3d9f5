#pragma once
// The UI model: the state of rect transforms, canvases, images, text labels, sliders, buttons and toggles.
// The front end draws it and delivers pointer input to it; here the state is real and testable.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/data/Assets.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

template <class T>
class TypeBuilder;
class GraphicsWorld;

// A picture for UI images: a colour and a shape the front end draws, named in assets/ui/sprites.json.
struct Sprite {
    std::string name;
    Color color;
    std::string shape;  // "rect", "rounded", "circle", "icon:<name>"
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    static void describe(TypeBuilder<RectTransform>& t);
};

// The root of a tree of UI elements. While enabled it is listed in the graphics world (when the engine has one),
// so the UI is found each frame without walking the whole scene.
class Canvas : public Component {
public:
    float scaleFactor = 1;
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(TypeBuilder<Canvas>& t);

private:
    GraphicsWorld* world_ = nullptr;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void describe(TypeBuilder<CanvasGroup>& t);
};

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class Image : public Component {
public:
    Color color;
    AssetRef<Sprite> sprite;
    float fillAmount = 1;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;
    void setFillAmount(float v);
    static void describe(TypeBuilder<Image>& t);
};

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    static void describe(TypeBuilder<Text>& t);
};

// A control that reacts to the pointer only when it is enabled, active, interactable and no canvas group
// above it blocks it.
class Selectable : public Component {
public:
    bool interactable = true;
    bool isInteractable() const;
};

class Button : public Selectable, public PointerClickHandler {
public:
    EventHook onClick;
    // A click as the pointer delivers it: ignored when the button does not react.
    void click();
    void onPointerClick(const PointerEvent&) override { click(); }
    static void describe(TypeBuilder<Button>& t);
};

// A value in a range. `fill`, when set, shows it as its fill amount. The pointer sets the value from where it
// presses and drags across the slider's rect, left to right.
class Slider : public Selectable, public PointerDownHandler, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<Image> fill;
    EventHook onValueChanged;
    void awake() override { showValue(); }
    void onPointerDown(const PointerEvent& e) override { pointAt(e); }
    void onDrag(const PointerEvent& e) override { pointAt(e); }
    float value() const { return value_; }
    // Clamps to the range; runs onValueChanged and the value listeners when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void addValueListener(std::function<void(float)> listener) { valueListeners_.push_back(std::move(listener)); }
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    static void describe(TypeBuilder<Slider>& t);

private:
    void pointAt(const PointerEvent& e);
    void showValue();
    float value_ = 0;
    std::vector<std::function<void(float)>> valueListeners_;
};

// An on/off switch; a click flips it. `graphic`, when set, is shown while it is on (the check mark).
class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<SceneObject> graphic;
    EventHook onValueChanged;
    void awake() override { showState(); }
    void onPointerClick(const PointerEvent&) override {
        if (isInteractable()) setIsOn(!isOn_);
    }
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) {
        isOn_ = on;
        showState();
    }
    void addValueListener(std::function<void(bool)> listener) { valueListeners_.push_back(std::move(listener)); }
    static void describe(TypeBuilder<Toggle>& t);

private:
    void showState();
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> valueListeners_;
};

void registerUiTypes();

}  // namespace engine
