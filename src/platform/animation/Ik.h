#pragma once
#include "platform/core/Math.h"

namespace engine {

class Transform;

namespace ik {

// The shortest rotation that turns direction `from` into direction `to`.
Quat rotationBetween(const Vec3& from, const Vec3& to);

// Turns `upper` and `middle` so that `end` reaches `weight` of the way from where it is to `target` (as far
// as the limb reaches). The limb bends in the plane it already bends in, or toward `bendHint` when straight.
void solveTwoBone(Transform& upper, Transform& middle, const Transform& end, const Vec3& target, float weight,
                  const Vec3& bendHint);

struct LookAt {
    Vec3 target{0, 0, 0};
    float weight = 0;  // of the whole look-at
    float body = 0;    // share of the spine and chest
    float head = 1;    // share of the neck and head
    float clamp = 0.5f;  // 0: any direction; 1: no turn away from `bodyForward`; 0.5: up to 90 degrees
};

// Turns the body bones (spine, chest, upper chest; any may be null) and then the head bones (neck, head) so
// that the head's forward axis turns toward the target: the body part by weight × body / 2 of the way, the
// head part by weight × head of what is left.
void lookAt(Transform* const bodyBones[3], Transform* const headBones[2], Transform& head, const Vec3& bodyForward,
            const LookAt& settings);

}  // namespace ik
}  // namespace engine
