#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The 32 named layers. Unnamed layers have an empty name.
class Layers {
public:
    Layers();
    int nameToLayer(std::string_view name) const;  // -1 when no layer has that name
    const std::string& layerToName(int layer) const;
    void setName(int layer, std::string name);
    // The mask with the bits of the named layers set; unknown names add nothing.
    std::uint32_t mask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, 32> names_;
};

// A set of layers, one bit per layer, as queries and components take them.
struct LayerMask {
    std::uint32_t value = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer & 1u) != 0; }
};

// The build settings kept in assets/project.json: the scene list, the layer names, the known tags and the ad
// network's application key (the build's default; a stored "AdAppKey" overrides it).
struct ProjectSettings {
    std::vector<std::string> scenes;
    std::string adAppKey;
    Layers layers;
    std::vector<std::string> tags{"Untagged", "MainCamera", "Player"};

    bool knowsTag(std::string_view tag) const;
    // Throws std::runtime_error naming the file and the entry on a bad file.
    static ProjectSettings load(const std::filesystem::path& file);
};

}  // namespace engine
