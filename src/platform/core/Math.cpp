/*
 * Builds, splits and compares rotations, and eases numbers and points towards a target. Angles
 * come in and go out as degrees and become radians only inside. Nothing is remembered between
 * calls: smoothDamp keeps its state in the caller's velocity. Vectors of near-zero length are
 * caught before they are divided by their length.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat euler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), right);
    const Quat qy = glm::angleAxis(glm::radians(d.y), up);
    const Quat qz = glm::angleAxis(glm::radians(d.z), forward);
    return qy * qx * qz;
}

float wrapDegrees(float degrees) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 below.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360, which must become 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 eulerAngles(const Quat& q) {
    const Vec3 f = q * forward;
    const Vec3 r = q * right;
    const Vec3 u = q * up;
    const float sinPitch = std::clamp(-f.y, -1.0f, 1.0f);
    float x, y, z;
    if (std::abs(sinPitch) > 0.99999f) {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        x = sinPitch > 0 ? 90.0f : -90.0f;
        // With roll taken as 0, right is (cos y, 0, -sin y), so this gives back the yaw.
        y = glm::degrees(std::atan2(-r.z, r.x));
        z = 0.0f;
    } else {
        x = glm::degrees(std::asin(sinPitch));
        y = glm::degrees(std::atan2(f.x, f.z));
        z = glm::degrees(std::atan2(r.y, u.y));
    }
    return {wrapDegrees(x), wrapDegrees(y), wrapDegrees(z)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len < epsilon) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat lookRotation(const Vec3& fwd, const Vec3& upHint) {
    const float len = glm::length(fwd);
    if (len < epsilon) return Quat(1, 0, 0, 0);
    const Vec3 z = fwd / len;
    Vec3 x = glm::cross(upHint, z);
    // An up hint parallel to z gives a zero cross product, which cannot be normalized. World up
    // replaces it, or right when z is itself nearly vertical.
    if (glm::length(x) < epsilon) x = glm::cross(std::abs(z.y) < 0.9f ? up : right, z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

float deltaAngle(float from, float to) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20 below.
    float d = wrapDegrees(to - from);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len < epsilon) return target;
    return current + d / len * maxDistance;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): at x = 1 it gives about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // With maxSpeed 10 and smoothTime 0.5, a target 20 away is treated as 5 away, which limits the
    // speed.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float clampedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = clampedTarget + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0.0f;
    }
    return result;
}

// Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundToEven(float v) { return static_cast<int>(std::nearbyint(v)); }

float angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < epsilon || lb < epsilon) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float d = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
    // A quaternion and its negative are the same rotation, so a measured 270 degrees is a turn of
    // 90, the way slerp goes too.
    const float total = d > 180.0f ? 360.0f - d : d;
    if (total < epsilon || total <= maxDegrees) return to;
    return glm::slerp(from, to, maxDegrees / total);
}

}  // namespace engine::math
