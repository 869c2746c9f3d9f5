#pragma once

namespace engine {

// The easing curves of the tweening library, by name in scene data ("OutQuad").
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The eased fraction at linear progress `t` (0 to 1). Back and elastic curves leave [0, 1] on the way, and
// some curves stop just short of 1 at t = 1: tweens snap to their end value themselves.
float evaluateEase(Ease ease, float t);

}  // namespace engine
