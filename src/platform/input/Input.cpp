/*
 * Each input source fills a frame of axes and keys, and the touch input merges them every frame
 * and then smooths the axes. The sources keep held state apart from what happened since the last
 * poll, so a short tap or look movement is delivered once and then cleared. The engine's keyboard
 * follows the same pattern on its own, sharing only the movement keys and axis names.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"

namespace engine {

namespace {
// Indexed by the value of `Axis`, so the order has to match the enumerators.
constexpr std::string_view axisNames[axisCount] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

float keyPair(const KeySet& held, KeyCode negative, KeyCode positive) {
    // Opposite keys held together cancel to 0.
    return (held.has(positive) ? 1.0f : 0.0f) - (held.has(negative) ? 1.0f : 0.0f);
}

// Non-finite values from a source would poison the smoothed axes for good; they count as zero.
float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

std::string_view axisName(Axis axis) { return axisNames[static_cast<std::size_t>(axis)]; }

Axis axisByName(std::string_view name) {
    for (std::size_t i = 0; i < axisCount; ++i)
        if (axisNames[i] == name) return static_cast<Axis>(i);
    throw std::invalid_argument("no input axis named '" + std::string(name) + "'");
}

Vec2 keyboardMovement(const KeySet& held) {
    // D and the right arrow together add up to 2, which the clamp brings back to 1.
    const float x = std::clamp(keyPair(held, KeyCode::A, KeyCode::D) + keyPair(held, KeyCode::LeftArrow, KeyCode::RightArrow), -1.0f, 1.0f);
    const float y = std::clamp(keyPair(held, KeyCode::S, KeyCode::W) + keyPair(held, KeyCode::DownArrow, KeyCode::UpArrow), -1.0f, 1.0f);
    return {x, y};
}

// ---- keyboard and mouse ----

void KeyboardMouseSource::press(KeyCode key) {
    held_.set(key);
    tapped_.set(key);
}

void KeyboardMouseSource::release(KeyCode key) { held_.set(key, false); }

void KeyboardMouseSource::poll(InputFrame& frame) {
    frame.keys = held_;
    frame.keys |= tapped_;
    tapped_.clear();
    const Vec2 move = keyboardMovement(frame.keys);
    frame[Axis::Horizontal] = move.x;
    frame[Axis::Vertical] = move.y;
    frame[Axis::MouseX] = mouseDelta_.x * mouseSensitivity;
    frame[Axis::MouseY] = mouseDelta_.y * mouseSensitivity;
    // Cleared so that a mouse movement counts in one poll only.
    mouseDelta_ = {0, 0};
}

// ---- on-screen controls ----

void VirtualControls::setStick(Vec2 position) {
    held_[Axis::Horizontal] = std::clamp(position.x, -1.0f, 1.0f);
    held_[Axis::Vertical] = std::clamp(position.y, -1.0f, 1.0f);
}

void VirtualControls::press(KeyCode key) {
    held_.keys.set(key);
    tapped_.set(key);
}

void VirtualControls::release(KeyCode key) { held_.keys.set(key, false); }

// `tapped_` is left alone, so a key pressed since the last poll still reaches the next one.
void VirtualControls::releaseAll() {
    held_.clear();
    lookDelta_ = {0, 0};
}

void VirtualControls::poll(InputFrame& frame) {
    // This replaces the whole frame, so it has to come before the taps and look are added.
    frame = held_;
    frame.keys |= tapped_;
    tapped_.clear();
    frame[Axis::MouseX] += lookDelta_.x;
    frame[Axis::MouseY] += lookDelta_.y;
    lookDelta_ = {0, 0};
}

// ---- the touch input ----

TouchInput::TouchInput() {
    // Mouse axes carry movement made during the frame, which easing would spread over later
    // frames.
    responses_[index(Axis::MouseX)].smooth = false;
    responses_[index(Axis::MouseY)].smooth = false;
}

void TouchInput::beginFrame(Engine& engine) {
    combine();
    // Unscaled time keeps the axes responding while game time is slowed or stopped.
    smooth(engine.time().unscaledDeltaTime);
}

void TouchInput::combine() {
    raw_.clear();
    for (auto& source : sources_) {
        // Otherwise values from the previous source could pass for this one's.
        scratch_.clear();
        source->poll(scratch_);
        for (std::size_t a = 0; a < axisCount; ++a) {
            const float v = finiteOrZero(scratch_.axes[a]);
            // The strongest source wins and nothing is summed: 0.5 and -0.8 give -0.8. On a tie
            // the earlier source stays.
            if (std::fabs(v) > std::fabs(raw_.axes[a])) raw_.axes[a] = v;
        }
        raw_.keys |= scratch_.keys;
    }
    // Latched once, after the merge, so a key passed from one source to another within a frame
    // makes no false release.
    keys_.latch(raw_.keys);
}

void TouchInput::smooth(float dt) {
    for (std::size_t a = 0; a < axisCount; ++a) {
        const AxisResponse& r = responses_[a];
        const float target = raw_.axes[a];
        float& value = smoothed_[a];
        if (!r.smooth) {
            value = target;
        } else if (target == 0.0f) {
            value = math::moveTowards(value, 0.0f, r.gravity * dt);
        } else {
            // With snap, a reversal starts from the centre: at 0.6 with a target of -1, the value
            // drops to 0 and then moves toward -1.
            if (r.snap && value * target < 0.0f) value = 0.0f;
            value = math::moveTowards(value, target, r.sensitivity * dt);
        }
    }
}

// ---- the engine's keyboard ----

void EngineKeyboard::press(KeyCode key) {
    held_.set(key);
    tapped_.set(key);
}

void EngineKeyboard::release(KeyCode key) { held_.set(key, false); }

void EngineKeyboard::beginFrame(Engine&) {
    KeySet now = held_;
    // A key pressed and released between frames is no longer in `held_`; the tap brings it back
    // for this frame.
    now |= tapped_;
    tapped_.clear();
    keys_.latch(now);
    movement_ = keyboardMovement(now);
}

float EngineKeyboard::getAxisRaw(std::string_view name) const {
    const Axis axis = axisByName(name);
    if (axis == Axis::Horizontal) return movement_.x;
    if (axis == Axis::Vertical) return movement_.y;
    // Reached for names that are real axes but not movement, such as "Mouse X"; unknown names
    // already threw in `axisByName`.
    throw std::invalid_argument("the engine's keyboard has no axis '" + std::string(name) + "'");
}

}  // namespace engine
