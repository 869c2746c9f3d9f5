#pragma once
#include "platform/core/Transform.h"

namespace engine {

// How a vehicle camera trails its vehicle.
struct ChaseSettings {
    float distance;     // metres behind the vehicle
    float height;       // metres above it
    float followSpeed;  // how fast the gap closes, per second; 0 or less: rigidly
};

// Moves `self` towards the point behind and above `target` (behind along the target's level heading) and
// turns it to look at the target. `snap` places it there at once.
void chaseFollow(Transform& self, const Transform& target, const ChaseSettings& settings, float deltaTime,
                 bool snap);

}  // namespace engine
