/*
 * Advances the listed tyres by a fixed angle per update, with no scaling by frame time, while
 * shouldRotate is set; ToggleRotation is registered by name.
 */
#include "customization/WheelRotator.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void WheelRotator::update() {
    if (!shouldRotate) return;
    for (const auto& tyre : tyres) {
        if (!tyre) return;
        tyre->rotate(engine::math::right, -95, engine::Space::Self);
    }
}

void WheelRotator::describe(engine::TypeBuilder<WheelRotator>& t) {
    t.field("tyres", &WheelRotator::tyres).field("shouldRotate", &WheelRotator::shouldRotate);
    t.op("ToggleRotation", &WheelRotator::ToggleRotation);
}

}  // namespace game
