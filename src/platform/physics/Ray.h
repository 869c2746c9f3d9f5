#pragma once
#include "platform/core/Math.h"

namespace engine {

// A half-line: queries normalise the direction themselves.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 point(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
