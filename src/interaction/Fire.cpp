/*
 * Burns down a timer by frame time per call, then latches the fire as out.
 */
#include "interaction/Fire.h"

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void Fire::Extinguish() {
    if (isExtinguished) return;
    // From 1 with frames of 0.25 s, five calls bring the time to -0.25 and the sixth puts the fire
    // out.
    if (extinguishTime >= 0) {
        extinguishTime -= time().deltaTime;
        return;
    }
    extinguishTime = 0;
    isExtinguished = true;
    onExtinguished.invoke();
}

void Fire::describe(engine::TypeBuilder<Fire>& t) {
    t.field("extinguishTime", &Fire::extinguishTime).field("onExtinguished", &Fire::onExtinguished);
    t.op("Extinguish", &Fire::Extinguish);
}

}  // namespace game
