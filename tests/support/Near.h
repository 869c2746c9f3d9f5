#pragma once
// Expectations on vectors and the angle between rotations, for the tests of geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace test {

inline void expectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The smaller angle in degrees that turns one rotation into the other (q and -q are the same rotation).
inline float degreesBetween(const engine::Quat& a, const engine::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace test
