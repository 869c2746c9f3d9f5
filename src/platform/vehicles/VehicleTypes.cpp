/*
 * Adds the vehicle components to the global type registry under their string names, with
 * WheeledVehicle ahead of MotorbikeController, whose describe() names it as its base.
 */
#include "platform/vehicles/VehicleTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/CarCamera.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"

namespace engine {

void registerVehicleTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<WheeledVehicle>("WheeledVehicle");
    r.add<CarController>("CarController");
    r.add<MotorbikeController>("MotorbikeController");
    r.add<CarCamera>("CarCamera");
    r.add<BikeCamera>("BikeCamera");
}

}  // namespace engine
