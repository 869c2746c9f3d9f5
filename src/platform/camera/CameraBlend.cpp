#include "platform/camera/CameraBlend.h"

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

CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float weight) {
    return {glm::mix(from.position, to.position, weight), glm::normalize(glm::slerp(from.rotation, to.rotation, weight)),
            math::lerp(from.fieldOfView, to.fieldOfView, weight)};
}

}  // namespace engine
