#include "platform/vehicles/VehicleTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"

namespace engine {

void CarController::describe(TypeBuilder<CarController>& t) {
    t.field("canControl", &CarController::canControl).field("maxSpeed", &CarController::maxSpeed)
        .field("maxSteerAngle", &CarController::maxSteerAngle).field("motorTorque", &CarController::motorTorque)
        .field("brakeTorque", &CarController::brakeTorque);
}

void MotorbikeController::describe(TypeBuilder<MotorbikeController>& t) {
    t.field("canControl", &MotorbikeController::canControl).field("maxSpeed", &MotorbikeController::maxSpeed)
        .field("maxSteerAngle", &MotorbikeController::maxSteerAngle)
        .field("motorTorque", &MotorbikeController::motorTorque)
        .field("brakeTorque", &MotorbikeController::brakeTorque);
}

void registerVehicleTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<CarController>("CarController");
    r.add<MotorbikeController>("MotorbikeController");
    r.add<CarCamera>("CarCamera");
    r.add<BikeCamera>("BikeCamera");
}

}  // namespace engine
