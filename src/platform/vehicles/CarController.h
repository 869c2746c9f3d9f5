#pragma once
#include "platform/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

// A drivable car. `canControl` decides whether it takes the player's driving input; the rest is the car's
// tuning for the drive.
class CarController : public Component {
public:
    bool canControl = false;
    float maxSpeed = 220;       // km/h
    float maxSteerAngle = 40;   // degrees
    float motorTorque = 2000;   // N·m
    float brakeTorque = 3000;   // N·m

    static void describe(TypeBuilder<CarController>& t);
};

}  // namespace engine
