/*
 * Trails the player's car through chaseFollow, moving the rig's own transform rather than the
 * camera it carries.
 */
#include "platform/vehicles/CarCamera.h"

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/ChaseFollow.h"

namespace engine {

void CarCamera::awake() { camera_ = getComponentInChildren<Camera>(true); }

void CarCamera::lateUpdate() {
    const CarController* car = playerCar.get();
    if (!car) return;
    chaseFollow(transform(), car->transform(), {distance, height, followSpeed}, time().deltaTime, snapNext_);
    // The snap requested by onEnable is used up by one follow; a car swapped in later, while the
    // rig stays enabled, is followed without one.
    snapNext_ = false;
}

void CarCamera::describe(TypeBuilder<CarCamera>& t) {
    t.field("playerCar", &CarCamera::playerCar).field("distance", &CarCamera::distance)
        .field("height", &CarCamera::height).field("followSpeed", &CarCamera::followSpeed);
}

}  // namespace engine
