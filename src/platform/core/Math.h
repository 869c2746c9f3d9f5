#pragma once
// World conventions: left-handed, Y up, +Z forward, +X right; angles in degrees at every public interface.
// Euler angles (x, y, z) compose as q = qy * qx * qz: roll first, then pitch, then yaw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr float epsilon = 1e-5f;

Quat euler(const Vec3& degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Euler angles of a rotation, each in [0, 360).
Vec3 eulerAngles(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = math::up);
// The horizontal right of a forward direction: (f.z, 0, -f.x).
inline Vec3 flatRight(const Vec3& f) { return {f.z, 0.0f, -f.x}; }
// Wraps an angle into [0, 360).
float wrapDegrees(float degrees);
// Signed shortest difference from `from` to `to`, in (-180, 180].
float deltaAngle(float from, float to);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
float clamp01(float v);
float lerp(float a, float b, float t);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// Rounds to the nearest integer, halves to the even neighbour.
int roundToEven(float v);
// The angle in degrees between two directions.
float angle(const Vec3& a, const Vec3& b);
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

}  // namespace math
}  // namespace engine
