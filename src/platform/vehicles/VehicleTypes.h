#pragma once

namespace engine {

// Registers the car and motorbike controllers and their cameras.
void registerVehicleTypes();

}  // namespace engine
