#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Image;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A hold-to-fill button: while a pointer holds it, `fillImage` fills over `TimeTofill` seconds of game time;
// on the frame it is full `FillerEvent` fires and the button is empty and idle again, so only a new press
// fills it again. Letting go early empties it.
class FillerButton : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    engine::Ref<engine::Image> fillImage;
    engine::EventHook FillerEvent;

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void update() override;
    void Reset();

    bool held() const { return pointerDown; }
    float heldTime() const { return pointerDownTimer; }
    void setTimeToFill(float seconds) { TimeTofill = seconds; }

    static void describe(engine::TypeBuilder<FillerButton>& t);

private:
    bool pointerDown = false;
    float pointerDownTimer = 0;
    float TimeTofill = 3;
    double heldFor_ = 0;
};

}  // namespace game
