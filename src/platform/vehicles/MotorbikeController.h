#pragma once
#include "platform/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

// A rideable motorbike. `canControl` decides whether it takes the player's riding input; the rest is the
// bike's tuning for the ride.
class MotorbikeController : public Component {
public:
    bool canControl = false;
    float maxSpeed = 180;       // km/h
    float maxSteerAngle = 35;   // degrees
    float motorTorque = 600;    // N·m
    float brakeTorque = 1200;   // N·m

    static void describe(TypeBuilder<MotorbikeController>& t);
};

}  // namespace engine
