#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/HumanBone.h"
#include "platform/core/Math.h"

namespace engine {

class Assets;

// How a root moved over a stretch of a clip: the displacement in the heading it started with, and its turn
// about the up axis.
struct RootDelta {
    Vec3 position{0, 0, 0};
    float yaw = 0;  // degrees

    // This delta followed by `next`, which starts in the heading this one ends with.
    RootDelta then(const RootDelta& next) const;
    RootDelta inverse() const;
    RootDelta scaled(float factor) const { return {position * factor, yaw * factor}; }
    RootDelta plus(const RootDelta& other) const { return {position + other.position, yaw + other.yaw}; }
};

enum class Interpolation { Linear, Smooth };

// Keyframed local rotations of human bones plus the path of the root, read from
// assets/animation/clips/<name>.json:
//
//   {"length": 1.0, "loop": true, "interpolation": "smooth",
//    "bones": {"LeftUpperLeg": {"times": [0, 0.5, 1], "rotations": [[-25, 0, 0], [25, 0, 0], [-25, 0, 0]]}},
//    "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 1.5]], "yaw": [0, 0]}}
//
// Rotations are Euler degrees; "smooth" interpolates them along a Catmull-Rom spline, "linear" (the default)
// slerps between neighbouring keys. The root path is always linear; "yaw" may be left out.
class AnimationClip {
public:
    AnimationClip() { curveOf_.fill(-1); }

    std::string name;
    float length = 1;  // seconds
    bool loop = false; // the default of states that play this clip
    Interpolation interpolation = Interpolation::Linear;

    bool animates(HumanBone bone) const { return curveOf_[static_cast<int>(bone)] >= 0; }
    // The bone's local rotation `seconds` into the clip; the bone must be animated.
    Quat sampleRotation(HumanBone bone, float seconds) const;
    bool hasRootMotion() const { return !root_.times.empty(); }
    // The root's motion between two normalised times; a looping clip wraps whole cycles.
    RootDelta rootDelta(double fromNormalized, double toNormalized, bool looping) const;

    // Throws std::runtime_error naming `file` and the faulty entry.
    static std::shared_ptr<AnimationClip> parse(const nlohmann::json& document, std::string name,
                                                const std::string& file);
    static std::shared_ptr<AnimationClip> load(const std::string& name, Assets& assets);

private:
    struct RotationCurve {
        std::vector<float> times;
        std::vector<Quat> values;
    };
    struct RootCurve {
        std::vector<float> times;
        std::vector<Vec3> positions;
        std::vector<float> yaws;
    };
    RootDelta rootSegment(float fromSeconds, float toSeconds) const;
    Vec3 rootPosition(float seconds) const;
    float rootYaw(float seconds) const;

    std::vector<RotationCurve> curves_;
    std::array<int, humanBoneCount> curveOf_;
    RootCurve root_;
};

}  // namespace engine
