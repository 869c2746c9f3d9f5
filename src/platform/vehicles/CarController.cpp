/*
 * Describes a car's wheels to its WheeledVehicle base and places the wheel models at the poses
 * that come back.
 */
#include "platform/vehicles/CarController.h"

#include "platform/data/TypeRegistry.h"

namespace engine {

std::vector<VehicleWheel> CarController::wheels() const {
    std::vector<VehicleWheel> out;
    // Order matters: the middle value is true for the first two positions only, so four wheels
    // give true, true, false, false.
    for (std::size_t i = 0; i < wheelPositions.size(); ++i)
        out.push_back({wheelAt(wheelPositions[i]), i < 2, true});
    return out;
}

void CarController::update() {
    for (std::size_t i = 0; i < wheelCount(); ++i)
        if (Transform* model = wheelModels[i].get()) {
            const Pose pose = wheelPose(i);
            model->setPositionAndRotation(pose.position, pose.rotation);
        }
}

void CarController::describe(TypeBuilder<CarController>& t) {
    t.base<WheeledVehicle>().field("wheelPositions", &CarController::wheelPositions)
        .field("wheelModels", &CarController::wheelModels);
}

}  // namespace engine
