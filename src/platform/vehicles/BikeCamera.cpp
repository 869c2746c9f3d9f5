/*
 * Trails a motorbike by handing both transforms and the rig's settings to chaseFollow each late
 * update.
 */
#include "platform/vehicles/BikeCamera.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicles/ChaseFollow.h"
#include "platform/vehicles/MotorbikeController.h"

namespace engine {

void BikeCamera::lateUpdate() {
    const MotorbikeController* bike = target.get();
    if (!bike) return;
    chaseFollow(transform(), bike->transform(), {distance, height, followSpeed}, time().deltaTime, snapNext_);
    // Cleared only after a follow, so a rig enabled without a target still snaps once it gets one.
    snapNext_ = false;
}

void BikeCamera::describe(TypeBuilder<BikeCamera>& t) {
    t.field("target", &BikeCamera::target).field("distance", &BikeCamera::distance)
        .field("height", &BikeCamera::height).field("followSpeed", &BikeCamera::followSpeed);
}

}  // namespace engine
