#include "platform/camera/CameraBlend.h"

#include <cmath>

#include "platform/data/TypeRegistry.h"

namespace engine {

void CameraBlendDefinition::describe(TypeBuilder<CameraBlendDefinition>& t) {
    t.field("style", &CameraBlendDefinition::style).field("time", &CameraBlendDefinition::time);
}

float blendWeight(CameraBlendDefinition::Style style, float t) {
    if (style == CameraBlendDefinition::Style::Cut) return 1;
    const float x = math::clamp01(t);
    return x * x * (3 - 2 * x);
}

namespace {

constexpr float levelTolerance = 1e-3f;  // how far a camera's right may leave the horizontal and still be level

bool isLevel(const Quat& rotation) { return std::abs((rotation * math::right).y) < levelTolerance; }

}  // namespace

CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float weight) {
    Quat rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, weight));
    // A plain slerp between two level views that differ in both heading and pitch tilts the horizon midway
    // (a turn from the hero's back to a rooftop behind him leans by some 20 degrees): between level ends the
    // blend keeps the slerp's direction and stands it upright.
    if (isLevel(from.rotation) && isLevel(to.rotation)) rotation = math::lookRotation(rotation * math::forward);
    return {glm::mix(from.position, to.position, weight), rotation, math::lerp(from.fieldOfView, to.fieldOfView, weight)};
}

}  // namespace engine
