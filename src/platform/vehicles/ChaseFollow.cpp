#include "platform/vehicles/ChaseFollow.h"

#include <cmath>

namespace engine {

namespace {

// The level direction from the target back to where the camera belongs.
Vec3 behindDirection(const Transform& self, const Transform& target) {
    const Vec3 forward = target.forward();
    Vec3 back{-forward.x, 0, -forward.z};
    if (glm::length(back) < 0.01f) {
        // The vehicle points straight up or down (flipped over): keep the side the camera is on.
        const Vec3 away = self.position() - target.position();
        back = {away.x, 0, away.z};
        if (glm::length(back) < 0.01f) return -math::forward;
    }
    return glm::normalize(back);
}

}  // namespace

void chaseFollow(Transform& self, const Transform& target, const ChaseSettings& settings, float deltaTime,
                 bool snap) {
    const Vec3 goal = target.position() + behindDirection(self, target) * settings.distance +
                      math::up * settings.height;
    Vec3 position = goal;
    if (!snap && settings.followSpeed > 0)
        position = glm::mix(self.position(), goal, 1.0f - std::exp(-settings.followSpeed * deltaTime));
    self.setPositionAndRotation(position, math::lookRotation(target.position() - position));
}

}  // namespace engine
