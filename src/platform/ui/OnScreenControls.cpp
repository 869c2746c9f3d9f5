/*
 * Turns pointer events on UI elements into virtual stick, look and key input. Each control looks
 * up its VirtualControls once, at awake, and then passes on deflections, drags or key presses. The
 * dispatcher sends nothing to a disabled component, so the stick and the button let go in
 * onDisable instead of waiting for a pointer-up.
 */
#include "platform/ui/OnScreenControls.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/graphics/UiDrawList.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"

namespace engine {

namespace {
VirtualControls* onScreenSource(Engine& engine) {
    TouchInput* input = engine.system<TouchInput>();
    return input ? input->source<VirtualControls>() : nullptr;
}
}  // namespace

void OnScreenStick::awake() { controls_ = onScreenSource(engine()); }

void OnScreenStick::onDisable() {
    if (held_) deflect({0, 0});
    held_ = false;
}

void OnScreenStick::onPointerDown(const PointerEvent& e) {
    if (held_) return;
    held_ = true;
    // Stored before onDrag, which ignores every pointer but this one; calling it here makes the
    // press itself deflect the stick.
    pointer_ = e.pointer;
    onDrag(e);
}

void OnScreenStick::onDrag(const PointerEvent& e) {
    if (!held_ || e.pointer != pointer_) return;
    const std::optional<Vec2> at = elementPoint(object(), e.screen, e.position);
    if (!at) return;
    // Maps 0..1 across the rect to -1..1 from its centre: (0.75, 0.5) gives (0.5, 0). The corner
    // (1, 1) has length 1.41 and is cut to (0.71, 0.71).
    Vec2 d = *at * 2.0f - 1.0f;
    if (const float length = glm::length(d); length > 1) d /= length;
    deflect(d);
}

void OnScreenStick::onPointerUp(const PointerEvent& e) {
    if (!held_ || e.pointer != pointer_) return;
    held_ = false;
    deflect({0, 0});
}

// Without controls the deflection is still kept and the knob still moves: with a sizeDelta of 200
// by 200, (0.5, 0) puts it at (50, 0).
void OnScreenStick::deflect(Vec2 deflection) {
    deflection_ = deflection;
    if (controls_) controls_->setStick(deflection);
    const RectTransform* rect = object().getComponent<RectTransform>();
    if (RectTransform* k = knob.get(); k && rect) k->anchoredPosition = deflection * rect->sizeDelta * 0.5f;
}

void OnScreenStick::describe(TypeBuilder<OnScreenStick>& t) { t.field("knob", &OnScreenStick::knob); }

void OnScreenLookPad::awake() { controls_ = onScreenSource(engine()); }

void OnScreenLookPad::onDrag(const PointerEvent& e) {
    const Canvas* canvas = object().getComponentInParent<Canvas>();
    if (!controls_ || !canvas) return;
    // A drag of 30 pixels at canvas scale 1.5 is 20 units, which the default sensitivity makes 2.
    controls_->dragLook(e.delta / canvasScale(*canvas, e.screen) * sensitivity);
}

void OnScreenLookPad::describe(TypeBuilder<OnScreenLookPad>& t) {
    t.field("sensitivity", &OnScreenLookPad::sensitivity);
}

void OnScreenButton::awake() { controls_ = onScreenSource(engine()); }

void OnScreenButton::onDisable() {
    if (holders_ > 0 && controls_) controls_->release(key);
    holders_ = 0;
}

// Counts pointers, so that with two fingers on the button, lifting one leaves the key held.
void OnScreenButton::onPointerDown(const PointerEvent&) {
    if (holders_++ == 0 && controls_) controls_->press(key);
}

void OnScreenButton::onPointerUp(const PointerEvent&) {
    if (holders_ == 0) return;  // pressed before the button was last disabled
    if (--holders_ == 0 && controls_) controls_->release(key);
}

void OnScreenButton::describe(TypeBuilder<OnScreenButton>& t) { t.field("key", &OnScreenButton::key); }

}  // namespace engine
