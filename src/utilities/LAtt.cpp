/*
 * Each IK pass picks a goal point level with the head, turns the remembered look point towards it,
 * moves the weight towards 0 or 1 and hands both to the animator. start() has to run first,
 * because it finds the animator and seeds the look point; without a head or an animator the pass
 * does nothing.
 */
#include "utilities/LAtt.h"

#include <cmath>
#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

namespace {

// Turns `current` towards `target` by at most `maxRadians`, taking the target's length at once.
Vec3 turnTowards(const Vec3& current, const Vec3& target, float maxRadians) {
    const float from = glm::length(current), to = glm::length(target);
    // A near-zero vector has no usable direction, and dividing by its length could give NaN.
    if (from < 1e-6f || to < 1e-6f) return target;
    const Vec3 a = current / from, b = target / to;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return target;
    Vec3 axis = glm::cross(a, b);
    // Opposite directions have a zero cross product, so an axis square to `a` is built from y, or
    // from x when `a` itself lies nearly along y.
    if (glm::length(axis) < 1e-6f) axis = std::abs(a.y) < 0.9f ? glm::cross(a, Vec3(0, 1, 0)) : glm::cross(a, Vec3(1, 0, 0));
    return glm::angleAxis(maxRadians, glm::normalize(axis)) * a * to;
}

// The weight's change per second: 1 / time, or at once for a time of zero or less.
float ratePerSecond(float seconds) {
    return seconds > 0 ? 1.0f / seconds : std::numeric_limits<float>::infinity();
}

}  // namespace

void LAtt::start() {
    if (!head) {
        engine().log().error("No head transform - LookAt disabled");
        setEnabled(false);
        return;
    }
    animator = getComponent<Animator>();
    // Both points start ahead of the head, so the first pass has a real direction to turn from.
    lookAtTargetPosition = head->position() + transform().forward();
    lookAtPosition = lookAtTargetPosition;
}

void LAtt::onAnimatorIK(int) {
    if (!animator || !head) return;
    const float dt = engine().time().deltaTime;
    const Vec3 headAt = head->position();
    if (lookAtTarget) lookAtTargetPosition = lookAtTarget->position();
    lookAtTargetPosition.y = headAt.y;
    lookAtPosition = headAt + turnTowards(lookAtPosition - headAt, lookAtTargetPosition - headAt, 6.28f * dt);
    const float goal = looking ? 1.0f : 0.0f;
    // A rising weight uses the heat time, otherwise the cool time: 0.2 s gives 5 per second, so a
    // 0.02 s frame moves it by 0.1.
    const float rate = ratePerSecond(goal > lookAtWeight ? lookAtHeatTime : lookAtCoolTime);
    lookAtWeight = math::moveTowards(lookAtWeight, goal, rate * dt);
    animator->setLookAtWeight(lookAtWeight, 0.2f, 0.5f, 0.7f, 0.5f);
    animator->setLookAtPosition(lookAtPosition);
}

void LAtt::describe(TypeBuilder<LAtt>& t) {
    t.field("head", &LAtt::head).field("lookAtTargetPosition", &LAtt::lookAtTargetPosition)
        .field("lookAtCoolTime", &LAtt::lookAtCoolTime).field("lookAtHeatTime", &LAtt::lookAtHeatTime)
        .field("looking", &LAtt::looking).field("lookAtTarget", &LAtt::lookAtTarget);
}

}  // namespace game
