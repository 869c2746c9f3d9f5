#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/camera/VirtualCameraBase.h"
#include "platform/input/InputSource.h"

namespace engine {

class TouchInput;

// One steerable axis of an orbit camera. Each frame the value moves by inputAxisValue × maxSpeed × deltaTime
// (negated when inverted) and is then wrapped into the range or clamped to it. With an input axis name the
// camera first reads inputAxisValue from that axis of the touch input; with none, whoever steers the camera
// writes inputAxisValue.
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

    AxisState xAxis{0, 300, "Mouse X", 0, false, {-180, 180}, true};
    AxisState yAxis{0.5f, 2, "Mouse Y", 0, false, {0, 1}, false};
    std::array<FreeLookRig, 3> rigs{FreeLookRig{4.5f, 1.75f, {}}, FreeLookRig{2.5f, 3, {}}, FreeLookRig{0.4f, 1.3f, {}}};

    FreeLookRig& rig(int index) { return rigs.at(index); }

    void awake() override;
    static void describe(TypeBuilder<FreeLookCamera>& t);

protected:
    CameraPose computePose(float deltaTime) override;

private:
    // The touch input axis an axis state names, looked up again only when the name changes.
    struct InputBinding {
        std::string name;
        std::optional<Axis> axis;
    };
    void readInput(AxisState& state, InputBinding& binding);
    // Height, radius and noise of the orbit at the current Y axis value.
    FreeLookRig blendedRig() const;
    Quat shake(const CameraNoise& noise, float deltaTime);

    TouchInput* input_ = nullptr;
    InputBinding xInput_, yInput_;
    double noisePhase_ = 0;
};

}  // namespace engine
