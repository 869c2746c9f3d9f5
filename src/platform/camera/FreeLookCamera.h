#pragma once
#include <array>
#include <string>

#include "platform/camera/VirtualCameraBase.h"

namespace engine {

// One steerable axis of an orbit camera. Each frame the value moves by inputAxisValue × maxSpeed × deltaTime
// (negated when inverted) and is then wrapped into the range or clamped to it.
struct AxisState {
    float value = 0;
    float maxSpeed = 300;  // units of value per second at full input
    std::string inputAxisName;
    float inputAxisValue = 0;
    bool invertInput = false;
    Vec2 range{-180, 180};
    bool wrap = true;

    void update(float deltaTime);
    static void describe(TypeBuilder<AxisState>& t);
};

// A smooth rotational shake of a camera: at gain 1 up to a few degrees, about once a second.
struct CameraNoise {
    float amplitudeGain = 0;
    float frequencyGain = 1;
    static void describe(TypeBuilder<CameraNoise>& t);
};

// One ring of the orbit: its height above the follow target and its radius around it.
struct FreeLookRig {
    float height = 2.5f;
    float radius = 3;
    CameraNoise noise;
    static void describe(TypeBuilder<FreeLookRig>& t);
};

// A virtual camera orbiting its follow target. The X axis is the yaw in degrees about world up (0 puts the
// camera behind the target, on its -Z side); the Y axis (0..1) slides height and radius from the bottom
// rig through the middle one to the top rig. It looks at its look-at target, or at the follow target.
class FreeLookCamera : public VirtualCameraBase {
public:
    static constexpr int topRig = 0, middleRig = 1, bottomRig = 2;

    AxisState xAxis{0, 300, "", 0, false, {-180, 180}, true};
    AxisState yAxis{0.5f, 2, "", 0, false, {0, 1}, false};
    std::array<FreeLookRig, 3> rigs{FreeLookRig{4.5f, 1.75f, {}}, FreeLookRig{2.5f, 3, {}}, FreeLookRig{0.4f, 1.3f, {}}};

    FreeLookRig& rig(int index) { return rigs.at(index); }

    static void describe(TypeBuilder<FreeLookCamera>& t);

protected:
    CameraPose computePose(float deltaTime) override;

private:
    // Height, radius and noise of the orbit at the current Y axis value.
    FreeLookRig blendedRig() const;
    Quat shake(const CameraNoise& noise, float deltaTime);

    double noisePhase_ = 0;
};

}  // namespace engine
