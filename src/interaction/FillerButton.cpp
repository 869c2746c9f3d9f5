#include "interaction/FillerButton.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void FillerButton::awake() { input_ = engine().system<TouchInput>(); }

void FillerButton::onPointerDown(const PointerEvent&) { pointerDown = true; }

void FillerButton::onPointerUp(const PointerEvent&) { Reset(); }

void FillerButton::update() {
    followKey();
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

void FillerButton::followKey() {
    if (!input_ || key == KeyCode::None) return;
    if (input_->getKeyDown(key)) {
        pointerDown = true;
        keyHolds_ = true;
    } else if (keyHolds_ && !input_->getKey(key)) {
        Reset();
    }
}

void FillerButton::Reset() {
    pointerDown = false;
    keyHolds_ = false;
    pointerDownTimer = 0;
    heldFor_ = 0;
    if (fillImage) fillImage->setFillAmount(0);
}

void FillerButton::describe(TypeBuilder<FillerButton>& t) {
    t.field("fillImage", &FillerButton::fillImage).field("FillerEvent", &FillerButton::FillerEvent)
        .field("TimeTofill", &FillerButton::TimeTofill).field("key", &FillerButton::key);
    t.op("Reset", &FillerButton::Reset);
}

}  // namespace game
