#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/animation/HumanBone.h"

namespace engine {

class Assets;

// Maps human bones to child objects of the animated object, read from assets/animation/avatars/<name>.json:
//   {"bones": {"Hips": "Hips", "Spine": "Hips/Spine", ...}}
// Paths are relative to the object that carries the Animator; bones left out are absent from the rig.
struct Avatar {
    std::string name;
    std::array<std::string, humanBoneCount> paths;

    // Throws std::runtime_error naming the file and the faulty bone.
    static std::shared_ptr<Avatar> load(const std::string& name, Assets& assets);
};

}  // namespace engine
