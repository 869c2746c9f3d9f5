#pragma once
#include <array>

#include "platform/core/Transform.h"
#include "platform/vehicles/WheeledVehicle.h"

namespace engine {

template <class T>
class TypeBuilder;

// A drivable car on four raycast wheels: the front pair steers, all four drive and brake. The defaults
// suit a car of about 1,200 kg (its Rigidbody's mass) standing with its object's origin on the ground.
// `canControl` decides whether it takes the player's driving input.
class CarController : public WheeledVehicle {
public:
    // Front left, front right, rear left, rear right: where each wheel's suspension meets the body, in the
    // car's local space.
    std::array<Vec3, 4> wheelPositions{{{-0.78f, 0.52f, 1.3f}, {0.78f, 0.52f, 1.3f}, {-0.78f, 0.52f, -1.3f},
                                        {0.78f, 0.52f, -1.3f}}};
    // Objects that show the wheels, in the same order (any may be left empty), placed at the wheels' poses
    // every frame. They must carry no collider: it would become part of the car's body.
    std::array<Ref<Transform>, 4> wheelModels;

    void update() override;

    static void describe(TypeBuilder<CarController>& t);

protected:
    std::vector<VehicleWheel> wheels() const override;
};

}  // namespace engine
