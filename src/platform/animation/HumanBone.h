#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// The bones of a humanoid rig that clips animate and game code looks up. Clips name bones by these names, so
// one clip plays on every rig whose avatar maps them.
enum class HumanBone : std::uint8_t {
    Hips,
    Spine,
    Chest,
    UpperChest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

inline constexpr int humanBoneCount = 18;

inline constexpr std::array<std::string_view, humanBoneCount> humanBoneNames = {
    "Hips",          "Spine",         "Chest",        "UpperChest",    "Neck",          "Head",
    "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg",  "LeftLowerLeg",  "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

inline std::string_view toString(HumanBone bone) { return humanBoneNames[static_cast<int>(bone)]; }

inline std::optional<HumanBone> humanBoneFromName(std::string_view name) {
    for (int i = 0; i < humanBoneCount; ++i)
        if (humanBoneNames[i] == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

// A set of human bones, for layer masks.
using HumanBoneMask = std::uint32_t;
inline constexpr HumanBoneMask allHumanBones = (1u << humanBoneCount) - 1;
inline constexpr HumanBoneMask maskOf(HumanBone bone) { return 1u << static_cast<int>(bone); }

// The ends of the limbs that inverse kinematics can place.
enum class AvatarIKGoal : std::uint8_t { LeftFoot, RightFoot, LeftHand, RightHand };
inline constexpr int avatarIKGoalCount = 4;

}  // namespace engine
