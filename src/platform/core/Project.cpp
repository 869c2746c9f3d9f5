/*
 * Keeps the 32 layer names and reads the project's JSON settings. Loading starts from the built-in
 * layers and tags and lays the file's entries over them, so a file without either keeps the
 * defaults. The scene list has no default and must be present.
 */
#include "platform/core/Project.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/data/Assets.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

// Unnamed layers are skipped, so an empty name gives -1. The lowest index wins when two layers
// share a name.
int Layers::nameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!names_[i].empty() && names_[i] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) const {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[layer] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[layer] = std::move(name);
}

// "Water" and "UI", layers 4 and 5, give 16 + 32 = 48.
std::uint32_t Layers::mask(std::initializer_list<std::string_view> names) const {
    std::uint32_t m = 0;
    for (auto n : names)
        if (int l = nameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

bool ProjectSettings::knowsTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

ProjectSettings ProjectSettings::load(const std::filesystem::path& file) {
    const nlohmann::json j = readJsonFile(file);
    ProjectSettings p;
    try {
        p.scenes = j.at("scenes").get<std::vector<std::string>>();
        if (j.contains("layers"))
            for (auto& [key, value] : j.at("layers").items()) {
                const int layer = std::stoi(key);
                if (layer < 0 || layer > 31) throw std::runtime_error("layer " + key + " is outside 0..31");
                p.layers.setName(layer, value.get<std::string>());
            }
        if (j.contains("tags"))
            for (auto& t : j.at("tags"))
                if (!p.knowsTag(t.get<std::string>())) p.tags.push_back(t.get<std::string>());
    } catch (const std::exception& e) {
        // Errors from any entry, such as std::stoi failing on a key that is no number, gain the
        // file name here.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return p;
}

}  // namespace engine
