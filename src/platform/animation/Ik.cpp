/*
 * Turns bones in world space to place a limb's end or to aim the head. Both solvers work step by
 * step on the live transforms: they turn some bones, read the resulting pose back, and compute the
 * next turn from it, so the order of the steps matters. Weights are clamped to 0..1, and a zero
 * weight leaves the pose untouched.
 */
#include "platform/animation/Ik.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace engine::ik {

namespace {

Vec3 safeNormalize(const Vec3& v, const Vec3& fallback) {
    const float len = glm::length(v);
    return len > math::epsilon ? v / len : fallback;
}

float angleBetween(const Vec3& a, const Vec3& b) {
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// Turns a bone in world space by `fraction` of `rotation`.
void turnBone(Transform& bone, const Quat& rotation, float fraction) {
    if (fraction <= 0) return;
    bone.setRotation(glm::slerp(Quat(1, 0, 0, 0), rotation, std::min(fraction, 1.0f)) * bone.rotation());
}

// The direction toward the target, limited to `maxDegrees` away from `forward`.
Vec3 clampedDirection(const Vec3& forward, const Vec3& wanted, float maxDegrees) {
    const float degrees = math::angle(forward, wanted);
    // Past the limit, only part of the turn is taken: 120 degrees wanted with 90 allowed gives a
    // slerp fraction of 0.75. The result may differ in length from `wanted`, so only its direction
    // is meaningful.
    if (degrees <= maxDegrees || degrees < math::epsilon) return wanted;
    return glm::slerp(Quat(1, 0, 0, 0), rotationBetween(forward, wanted), maxDegrees / degrees) * forward;
}

}  // namespace

Quat rotationBetween(const Vec3& from, const Vec3& to) {
    const Vec3 a = safeNormalize(from, math::forward), b = safeNormalize(to, math::forward);
    const float d = glm::dot(a, b);
    // For nearly parallel directions the cross product below is close to zero and cannot be
    // normalised into an axis.
    if (d > 1 - 1e-6f) return Quat(1, 0, 0, 0);
    if (d < -1 + 1e-6f) {
        // Opposite directions: half a turn about any axis across them.
        Vec3 axis = glm::cross(math::up, a);
        // When `a` itself runs along the up axis, the first cross product vanishes, so the right
        // axis is used instead.
        if (glm::length(axis) < 1e-3f) axis = glm::cross(math::right, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(a, b)));
}

void solveTwoBone(Transform& upper, Transform& middle, const Transform& end, const Vec3& target, float weight,
                  const Vec3& bendHint) {
    weight = math::clamp01(weight);
    if (weight <= 0) return;
    const Vec3 a = upper.position(), b = middle.position(), c = end.position();
    const float lab = glm::length(b - a), lcb = glm::length(c - b);
    if (lab < math::epsilon || lcb < math::epsilon) return;
    const Vec3 t = glm::mix(c, target, weight);
    // Keeps the three lengths a real triangle. With two bones of length 1 the reach is limited to
    // 0.0001..1.9999, so a target 5 away leaves the limb almost straight and pointing at it.
    const float lat = std::clamp(glm::length(t - a), std::abs(lab - lcb) + 1e-4f, lab + lcb - 1e-4f);

    // Bend the middle joint until the limb spans the distance to the target.
    Vec3 bendAxis = glm::cross(c - a, b - a);
    // A straight limb has no bend plane of its own, so the hint supplies one; if that is parallel
    // too, the right axis stands in.
    if (glm::length(bendAxis) < 1e-6f) bendAxis = glm::cross(c - a, bendHint);
    bendAxis = safeNormalize(bendAxis, math::right);
    const float startUpper = angleBetween(c - a, b - a), startMiddle = angleBetween(a - b, c - b);
    // Law of cosines for the angles at the upper and middle joints. Bones of length 1 and a
    // distance of 1 give acos(0.5), 60 degrees, for both.
    const float wantUpper = std::acos(std::clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.0f, 1.0f));
    const float wantMiddle = std::acos(std::clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.0f, 1.0f));
    // A positive difference opens the joint and a negative one folds it. From straight (180
    // degrees) to 60, the middle turns by -120 and the upper by +60.
    middle.setRotation(glm::angleAxis(wantMiddle - startMiddle, bendAxis) * middle.rotation());
    upper.setRotation(glm::angleAxis(wantUpper - startUpper, bendAxis) * upper.rotation());

    // Then swing the whole limb so that its end points at the target.
    upper.setRotation(rotationBetween(end.position() - a, t - a) * upper.rotation());
}

void lookAt(Transform* const bodyBones[3], Transform* const headBones[2], Transform& head, const Vec3& bodyForward,
            const LookAt& s) {
    const float weight = math::clamp01(s.weight);
    if (weight <= 0) return;
    const float maxDegrees = 180.0f * (1.0f - math::clamp01(s.clamp));
    // Measured afresh at each call, because turning the body also moves and turns the head.
    const auto error = [&] {
        const Vec3 wanted = clampedDirection(bodyForward, s.target - head.position(), maxDegrees);
        return rotationBetween(head.forward(), wanted);
    };

    const int bodyCount = static_cast<int>(std::count_if(bodyBones, bodyBones + 3, [](Transform* t) { return t; }));
    if (bodyCount > 0) {
        // The same partial turn about one axis on every body bone adds up to the body's share.
        const Quat e = error();
        // With full weight and body share, three bones and an error of 60 degrees, each bone turns
        // 10, so the body covers 30 and the head bones work on the rest.
        for (int i = 0; i < 3; ++i)
            if (bodyBones[i]) turnBone(*bodyBones[i], e, weight * math::clamp01(s.body) * 0.5f / bodyCount);
    }
    const int headCount = static_cast<int>(std::count_if(headBones, headBones + 2, [](Transform* t) { return t; }));
    if (headCount > 0) {
        const Quat e = error();
        for (int i = 0; i < 2; ++i)
            if (headBones[i]) turnBone(*headBones[i], e, weight * math::clamp01(s.head) / headCount);
    }
}

}  // namespace engine::ik
