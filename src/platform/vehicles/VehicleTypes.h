#pragma once

namespace engine {

// Registers the car and motorbike controllers, their base and their cameras.
void registerVehicleTypes();

}  // namespace engine
