/*
 * Polls the input sources once a frame, merges them into one set of raw axes and keys, and derives
 * the smoothed axes from that. Combining must come before smoothing, which chases the raw values
 * just made. Suspension only blanks the merged result, so the sources and the last used device are
 * still followed meanwhile.
 */
#include "platform/input/TouchInput.h"

#include <cmath>

#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"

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

void TouchInput::setBindings(const InputBindings& bindings) {
    bindings_ = bindings;
    ++bindingsVersion_;
    if (auto* keyboard = source<KeyboardMouseSource>()) keyboard->setBindings(bindings);
    if (auto* pad = source<GamepadSource>()) pad->setBindings(bindings);
}

bool TouchInput::startsSomething(const InputFrame& now, const InputFrame& before) {
    KeySet added = now.keys;
    // Only keys absent from the previous frame count, so a key kept down on one device does not
    // take lastDevice_ back from another.
    added.remove(before.keys);
    if (added != KeySet{}) return true;
    for (Axis look : {Axis::MouseX, Axis::MouseY})
        if (finiteOrZero(now[look]) != 0) return true;
    for (Axis move : {Axis::Horizontal, Axis::Vertical})
        if (finiteOrZero(now[move]) != 0 && finiteOrZero(before[move]) == 0) return true;
    return false;
}

void TouchInput::combine(float dt) {
    raw_.clear();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        InputSource* source = sources_[i].get();
        scratch_.clear();
        source->poll(scratch_, dt);
        if (startsSomething(scratch_, previous_[i])) lastDevice_ = source->device();
        previous_[i] = scratch_;
        for (std::size_t a = 0; a < axisCount; ++a) {
            const float v = finiteOrZero(scratch_.axes[a]);
            // The comparison is strict, so on a tie the earlier source wins: 0.5 followed by -0.5
            // stays 0.5.
            if (std::fabs(v) > std::fabs(raw_.axes[a])) raw_.axes[a] = v;
        }
        raw_.keys |= scratch_.keys;
    }
    // Clearing comes before the latch, so keys held as suspension begins read as going up.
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
            // With sensitivity 3 and dt 0.1, a value of 0.8 and a target of -1 give 0, then -0.3.
            if (r.snap && value * target < 0.0f) value = 0.0f;
            value = math::moveTowards(value, target, r.sensitivity * dt);
        }
    }
}

}  // namespace engine
