#pragma once
#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

// Where a camera is, where it looks and how wide it sees.
struct CameraPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

// How the brain goes from one live virtual camera to the next.
struct CameraBlendDefinition {
    enum class Style { Cut = 0, EaseInOut = 1 };
    Style style = Style::EaseInOut;
    float time = 2;  // seconds

    static void describe(TypeBuilder<CameraBlendDefinition>& t);
};

// The share of the new pose after a fraction `t` (0..1) of a blend of `style`.
float blendWeight(CameraBlendDefinition::Style style, float t);
CameraPose blendPoses(const CameraPose& from, const CameraPose& to, float weight);

}  // namespace engine
