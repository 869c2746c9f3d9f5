#include "platform/input/TouchInput.h"

#include <cmath>

namespace engine {

namespace {
// Non-finite values from a source would poison the smoothed axes for good; they count as zero.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

TouchInput::TouchInput() {
    responses_[index(Axis::MouseX)].smooth = false;
    responses_[index(Axis::MouseY)].smooth = false;
}

void TouchInput::beginFrame(Engine& engine) {
    const float dt = engine.time().unscaledDeltaTime;
    combine(dt);
    smooth(dt);
}

void TouchInput::combine(float dt) {
    raw_.clear();
    for (auto& source : sources_) {
        scratch_.clear();
        source->poll(scratch_, dt);
        for (std::size_t a = 0; a < axisCount; ++a) {
            const float v = finiteOrZero(scratch_.axes[a]);
            if (std::fabs(v) > std::fabs(raw_.axes[a])) raw_.axes[a] = v;
        }
        raw_.keys |= scratch_.keys;
    }
    if (suspended_) raw_.clear();
    raw_[Axis::MouseX] *= look_.invertX ? -look_.sensitivity : look_.sensitivity;
    raw_[Axis::MouseY] *= look_.invertY ? -look_.sensitivity : look_.sensitivity;
    keys_.latch(raw_.keys);
}

void TouchInput::smooth(float dt) {
    for (std::size_t a = 0; a < axisCount; ++a) {
        const AxisResponse& r = responses_[a];
        const float target = raw_.axes[a];
        float& value = smoothed_[a];
        if (!r.smooth || suspended_) {
            value = target;
        } else if (target == 0.0f) {
            value = math::moveTowards(value, 0.0f, r.gravity * dt);
        } else {
            if (r.snap && value * target < 0.0f) value = 0.0f;
            value = math::moveTowards(value, target, r.sensitivity * dt);
        }
    }
}

}  // namespace engine
