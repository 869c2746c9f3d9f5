/*
 * Computes the pose of an orbiting camera. Each computePose reads the two input axes, moves their
 * values, mixes a ring from the rigs by the Y value, and places the camera on it at the X value's
 * yaw. It then turns the camera to its aim and adds the shake. The axis values, the noise phase
 * and the looked-up input axes carry over between frames.
 */
#include "platform/camera/FreeLookCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"

namespace engine {

namespace {

// Degrees of pitch, yaw and roll at amplitude gain 1.
constexpr Vec3 shakeDegrees{1.5f, 1.5f, 0.75f};
// What a jolt of 1 adds to the noise's amplitude and frequency gains.
constexpr float joltAmplitude = 2.5f, joltFrequency = 8;

// A smooth wobble in [-1, 1]: three sines of unrelated frequencies, offset per channel.
float wobble(double phase, double channel) {
    constexpr double tau = 6.283185307179586;
    // The weights add up to 1, which keeps the sum within [-1, 1]. A phase step of 1 is one cycle
    // of the slowest sine.
    return static_cast<float>(0.5 * std::sin(tau * phase + channel * 1.3) +
                              0.3 * std::sin(tau * 2.37 * phase + channel * 2.9) +
                              0.2 * std::sin(tau * 5.11 * phase + channel * 4.1));
}

FreeLookRig mixRigs(const FreeLookRig& a, const FreeLookRig& b, float t) {
    return {math::lerp(a.height, b.height, t), math::lerp(a.radius, b.radius, t),
            {math::lerp(a.noise.amplitudeGain, b.noise.amplitudeGain, t),
             math::lerp(a.noise.frequencyGain, b.noise.frequencyGain, t)}};
}

}  // namespace

void AxisState::update(float deltaTime) {
    value += inputAxisValue * (invertInput ? -1.0f : 1.0f) * maxSpeed * deltaTime;
    const float span = range.y - range.x;
    if (wrap && span > 0) {
        // In the range -180..180 a value of 190 becomes -170. fmod keeps the sign of its input, so
        // -190 stays -190 here and the next line lifts it to 170.
        value = range.x + std::fmod(value - range.x, span);
        if (value < range.x) value += span;
    } else {
        value = std::clamp(value, range.x, range.y);
    }
}

void AxisState::describe(TypeBuilder<AxisState>& t) {
    t.field("value", &AxisState::value).field("maxSpeed", &AxisState::maxSpeed)
        .field("inputAxisName", &AxisState::inputAxisName).field("inputAxisValue", &AxisState::inputAxisValue)
        .field("invertInput", &AxisState::invertInput).field("range", &AxisState::range)
        .field("wrap", &AxisState::wrap);
}

void CameraNoise::describe(TypeBuilder<CameraNoise>& t) {
    t.field("amplitudeGain", &CameraNoise::amplitudeGain).field("frequencyGain", &CameraNoise::frequencyGain);
}

void FreeLookRig::describe(TypeBuilder<FreeLookRig>& t) {
    t.field("height", &FreeLookRig::height).field("radius", &FreeLookRig::radius).field("noise", &FreeLookRig::noise);
}

void FreeLookCamera::awake() {
    VirtualCameraBase::awake();
    input_ = engine().system<TouchInput>();
}

void FreeLookCamera::readInput(AxisState& state, InputBinding& binding) {
    if (state.inputAxisName.empty() || !input_) return;
    if (state.inputAxisName != binding.name) {
        // Stored before the lookup, so a name that fails is not looked up and warned about again
        // every frame.
        binding.name = state.inputAxisName;
        try {
            binding.axis = axisByName(binding.name);
        } catch (const std::invalid_argument&) {
            binding.axis.reset();
            engine().log().warning(object().path() + ": no input axis named '" + binding.name + "'");
        }
    }
    // Without a resolved axis inputAxisValue keeps what it held.
    if (binding.axis) state.inputAxisValue = input_->getAxis(*binding.axis);
}

CameraPose FreeLookCamera::computePose(float deltaTime) {
    readInput(xAxis, xInput_);
    readInput(yAxis, yInput_);
    xAxis.update(deltaTime);
    yAxis.update(deltaTime);
    const FreeLookRig orbit = blendedRig();
    const Transform* f = follow.get();
    // With no follow target the camera orbits its own object's position.
    const Vec3 pivot = f ? f->position() : transform().position();
    const Vec3 position = pivot + math::angleAxis(xAxis.value, math::up) * Vec3{0, orbit.height, -orbit.radius};
    const Transform* l = lookAt.get();
    const Vec3 aim = l ? l->position() : pivot;
    // Multiplied on the right, the shake turns about the camera's own axes, not the world's.
    const Quat rotation = math::lookRotation(aim - position) * shake(orbit.noise, deltaTime);
    return {position, glm::normalize(rotation), lens.fieldOfView};
}

FreeLookRig FreeLookCamera::blendedRig() const {
    // The rig indices run against y, with the top rig at 0. A y of 0.75 is halfway from middle to
    // top: with the default rigs, height 3.5 and radius 2.375.
    const float y = math::clamp01(yAxis.value);
    if (y < 0.5f) return mixRigs(rigs[bottomRig], rigs[middleRig], y * 2);
    return mixRigs(rigs[middleRig], rigs[topRig], (y - 0.5f) * 2);
}

Quat FreeLookCamera::shake(const CameraNoise& noise, float deltaTime) {
    const CameraSystem* cameras = cameraSystem();
    // A jolt (a big hit, an explosion) shakes harder and faster than the rig's own noise.
    const float jolt = cameras ? cameras->jolt() : 0;
    // Adding up the phase step by step lets the frequency change, as when a jolt fades, without a
    // jump in the wobble.
    noisePhase_ += static_cast<double>(deltaTime) * (noise.frequencyGain + jolt * joltFrequency);
    // A jolt of 1 on a rig without noise gives a gain of 2.5, so up to 3.75 degrees of pitch and
    // yaw.
    const float gain = noise.amplitudeGain + jolt * joltAmplitude;
    // jolt() is already 0 with shaking off; this check silences the rig's own noise too.
    if (gain == 0 || (cameras && !cameras->shakeEnabled())) return Quat(1, 0, 0, 0);
    const Vec3 degrees = shakeDegrees * gain * Vec3{wobble(noisePhase_, 0), wobble(noisePhase_, 1), wobble(noisePhase_, 2)};
    return math::euler(degrees);
}

void FreeLookCamera::describe(TypeBuilder<FreeLookCamera>& t) {
    t.base<VirtualCameraBase>().field("xAxis", &FreeLookCamera::xAxis).field("yAxis", &FreeLookCamera::yAxis)
        .field("rigs", &FreeLookCamera::rigs);
}

}  // namespace engine
