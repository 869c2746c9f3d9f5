#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Image;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A hold-to-fill button: while a pointer holds it, `fillImage` fills over `TimeTofill` seconds of game time;
// on the frame it is full `FillerEvent` fires and the button is empty and idle again, so only a new press
// fills it again. Letting go early empties it. On the desktop `key`, a key of the touch input, holds it too.
class FillerButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    engine::Ref<engine::Image> fillImage;
    engine::EventHook FillerEvent;
    engine::KeyCode key = engine::KeyCode::None;

    void awake() override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void update() override;
    void Reset();

    bool held() const { return pointerDown; }
    float heldTime() const { return pointerDownTimer; }
    void setTimeToFill(float seconds) { TimeTofill = seconds; }

    static void describe(engine::TypeBuilder<FillerButton>& t);

private:
    void followKey();

    bool pointerDown = false;
    float pointerDownTimer = 0;
    float TimeTofill = 3;
    double heldFor_ = 0;
    bool keyHolds_ = false;  // the hold came from `key`, so its release ends it
    engine::TouchInput* input_ = nullptr;
};

}  // namespace game
