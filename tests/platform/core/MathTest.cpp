/*
 * Checks the math helpers that the rest of the engine relies on for its conventions: angles in
 * degrees, +X right, +Y up, +Z forward. Rotations are mostly judged by what they do to a vector,
 * as different Euler angles can describe the same turn.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"
#include "support/Near.h"

using namespace engine;
using test::expectNear;

namespace {

TEST(Math, EulerTurnsVectorsByTheWorldConvention) {
    struct Case { Vec3 euler, in, out; };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // Roll first, then pitch, then yaw.
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
    };
    // The two-angle cases fix the order. For (0, 90, 90) roll takes +X to +Y and yaw leaves it
    // there; with yaw first the result would be -Z.
    for (auto& c : cases) expectNear(math::euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 0, 0}, {0, 725, 0}, {45, 180, 90}, {90, 30, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = math::eulerAngles(math::euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles read back describe the same rotation.
        const Quat a = math::euler(e), b = math::euler(back);
        // A quaternion and its negative are the same rotation, hence the absolute value. At a
        // pitch of 90 yaw and roll turn about the same axis, so comparing the angles themselves
        // would not do.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
    expectNear(math::eulerAngles(math::euler(-10, -20, -30)), {350, 340, 330}, 1e-3f);
}

TEST(Math, LookRotationAndFlatRight) {
    expectNear(math::lookRotation({1, 0, 0}) * math::forward, {1, 0, 0});
    expectNear(math::lookRotation({0, 0, 1}) * math::right, {1, 0, 0});
    expectNear(math::flatRight({0, 0, 1}), {1, 0, 0});
    expectNear(math::lookRotation({0, 1, 0}) * math::forward, {0, 1, 0});  // straight up still works
    expectNear(math::angleAxis(90, {0, 1, 0}) * math::forward, {1, 0, 0});
}

TEST(Math, RoundToEvenAndAngles) {
    EXPECT_EQ(math::roundToEven(0.5f), 0);
    EXPECT_EQ(math::roundToEven(1.5f), 2);
    EXPECT_EQ(math::roundToEven(2.5f), 2);
    // The signed short way from the first angle to the second, across the 0/360 seam.
    EXPECT_FLOAT_EQ(math::deltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::wrapDegrees(-90), 270);
}

}  // namespace
