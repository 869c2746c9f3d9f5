#pragma once
#include <array>

#include "platform/core/Transform.h"
#include "platform/vehicles/WheeledVehicle.h"

namespace engine {

template <class T>
class TypeBuilder;

// A rideable motorbike on two raycast wheels in line: the front one steers, the rear one drives, both
// brake. It never tips over: it freezes its Rigidbody's rotation about the world's X and Z axes when it
// wakes, so it only turns about the vertical, and it shows the lean of a turn on `leanModel` instead. The
// defaults suit a bike of about 200 kg with its rider. `canControl` decides whether it takes the player's
// riding input.
class MotorbikeController : public WheeledVehicle {
public:
    // Front, rear: where each wheel's suspension meets the body, in the bike's local space.
    std::array<Vec3, 2> wheelPositions{{{0, 0.5f, 0.7f}, {0, 0.5f, -0.7f}}};
    // A child that shows the bike, rolled about its forward axis by leanAngle() every frame.
    Ref<Transform> leanModel;
    float maxLeanAngle = 40;  // degrees

    MotorbikeController();

    // The lean that balances the turn the bike is making, in degrees (positive to the right), at most
    // maxLeanAngle either way.
    float leanAngle() const;

    void awake() override;
    void update() override;

    static void describe(TypeBuilder<MotorbikeController>& t);

protected:
    std::vector<VehicleWheel> wheels() const override;
};

}  // namespace engine
