/*
 * Reads an avatar's JSON into a table of child paths indexed by bone, gathering the faulty entries
 * before it throws so that one load reports them together.
 */
#include "platform/animation/Avatar.h"

#include <stdexcept>

#include "platform/data/Assets.h"

namespace engine {

std::shared_ptr<Avatar> Avatar::load(const std::string& name, Assets& assets) {
    const std::string relative = "animation/avatars/" + name + ".json";
    const std::string file = (assets.root() / relative).string();
    const nlohmann::json doc = assets.readJson(relative);
    // A document that is not an object yields end() here, so it fails with the same message as one
    // without "bones".
    const auto bones = doc.is_object() ? doc.find("bones") : doc.end();
    if (bones == doc.end() || !bones->is_object()) throw std::runtime_error(file + ": needs an object \"bones\"");

    auto avatar = std::make_shared<Avatar>();
    avatar->name = name;
    std::string problems;
    for (auto& [boneName, path] : bones->items()) {
        // The enum value picks the slot: "Spine" is 1, so its path goes to paths[1]. Slots of
        // unlisted bones stay empty.
        const auto bone = humanBoneFromName(boneName);
        if (!bone)
            problems += "\n  bone '" + boneName + "': is not a human bone";
        else if (!path.is_string() || path.get<std::string>().empty())
            problems += "\n  bone '" + boneName + "': needs a non-empty child path";
        else
            avatar->paths[static_cast<int>(*bone)] = path.get<std::string>();
    }
    if (!problems.empty()) throw std::runtime_error(file + ":" + problems);
    return avatar;
}

}  // namespace engine
