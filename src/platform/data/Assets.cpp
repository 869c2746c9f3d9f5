#include "platform/data/Assets.h"

#include <fstream>
#include <sstream>

namespace engine {

Assets::Assets(std::filesystem::path root) : root_(std::move(root)) {}

std::unordered_map<std::type_index, Assets::RawLoader>& Assets::loaders() {
    static std::unordered_map<std::type_index, RawLoader> all = [] {
        std::unordered_map<std::type_index, RawLoader> m;
        m[typeid(Template)] = [](const std::string& name, Assets& a) -> std::shared_ptr<void> {
            const std::filesystem::path rel = std::filesystem::path("templates") / (name + ".json");
            return std::make_shared<Template>(Template{name, a.root_ / rel, a.readJson(rel)});
        };
        return m;
    }();
    return all;
}

void Assets::checkName(const std::string& name) {
    // Asset names are paths inside the asset folder; a scene file must not reach outside it.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos)
        throw std::runtime_error("'" + name + "' is not a valid asset name");
}

nlohmann::json Assets::readJson(const std::filesystem::path& relative) const { return readJsonFile(root_ / relative); }

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": invalid JSON: " + e.what());
    }
}

}  // namespace engine
