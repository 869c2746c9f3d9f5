#include "interaction/FillerButton.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void FillerButton::onPointerDown(const PointerEvent&) { pointerDown = true; }

void FillerButton::onPointerUp(const PointerEvent&) { Reset(); }

void FillerButton::update() {
    if (!pointerDown) return;
    // Summed in double: 180 frames of a float 1/60 s add up to a hair under 3 s in float.
    heldFor_ += time().deltaTime;
    pointerDownTimer = static_cast<float>(heldFor_);
    // A fill time of zero or less fills at the first held frame; the bar then shows full rather than 0 / 0.
    const bool instant = !(TimeTofill > 0);
    if (heldFor_ >= TimeTofill) {
        FillerEvent.invoke();
        Reset();
    }
    if (fillImage) fillImage->setFillAmount(instant ? 1.0f : pointerDownTimer / TimeTofill);
}

void FillerButton::Reset() {
    pointerDown = false;
    pointerDownTimer = 0;
    heldFor_ = 0;
    if (fillImage) fillImage->setFillAmount(0);
}

void FillerButton::describe(TypeBuilder<FillerButton>& t) {
    t.field("fillImage", &FillerButton::fillImage).field("FillerEvent", &FillerButton::FillerEvent)
        .field("TimeTofill", &FillerButton::TimeTofill);
    t.op("Reset", &FillerButton::Reset);
}

}  // namespace game
