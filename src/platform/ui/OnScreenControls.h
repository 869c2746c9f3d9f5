#pragma once
// The on-screen controls: a stick, a look pad and buttons that feed the touch input's on-screen source
// (VirtualControls), driven by the UI's pointers. Without a touch input that has that source they do nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

template <class T>
class TypeBuilder;
class RectTransform;
class VirtualControls;

// The movement stick: a press within its rect, and every drag after it, set the movement axes to where the
// pointer is from the rect's centre, the rect's inscribed ellipse being full deflection (beyond it the
// direction is kept at full deflection); letting go centres it. One pointer works it at a time. `knob`, when
// set, is placed at the deflection times half the stick's sizeDelta, to show it.
class OnScreenStick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler {
public:
    Ref<RectTransform> knob;

    void awake() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    Vec2 deflection() const { return deflection_; }
    static void describe(TypeBuilder<OnScreenStick>& t);

private:
    void deflect(Vec2 deflection);

    VirtualControls* controls_ = nullptr;
    PointerId pointer_ = mousePointer;
    bool held_ = false;
    Vec2 deflection_{0, 0};
};

// A touch area that turns the view: a drag across it adds its motion, in canvas units times `sensitivity`, to
// the look axes (so a drag looks alike at every screen size).
class OnScreenLookPad : public Component, public DragHandler {
public:
    float sensitivity = 0.1f;

    void awake() override;
    void onDrag(const PointerEvent& e) override;
    static void describe(TypeBuilder<OnScreenLookPad>& t);

private:
    VirtualControls* controls_ = nullptr;
};

// A button holding a virtual key while any pointer holds it down; a tap shorter than a frame still counts for
// a frame. Disabling it (or switching its object off) lets go of the key.
class OnScreenButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    KeyCode key = KeyCode::None;

    void awake() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool isHeld() const { return holders_ > 0; }
    static void describe(TypeBuilder<OnScreenButton>& t);

private:
    VirtualControls* controls_ = nullptr;
    int holders_ = 0;  // pointers holding it down
};

}  // namespace engine
