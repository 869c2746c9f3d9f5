#pragma once
#include "platform/core/Math.h"

namespace engine {

// A half-line in world space. `direction` is of unit length wherever the engine makes one.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};

    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
