#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

// A named asset shared by everything that refers to it.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string name, std::shared_ptr<T> asset) : name_(std::move(name)), asset_(std::move(asset)) {}
    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& name() const { return name_; }
    void reset() {
        name_.clear();
        asset_.reset();
    }

private:
    std::string name_;
    std::shared_ptr<T> asset_;
};

// A reusable object stored as data and copied into a scene at run time.
struct Template {
    std::string name;
    std::filesystem::path file;
    nlohmann::json document;
};

// Loads assets by type and name and keeps them for reuse. Each asset type registers a loader once.
class Assets {
public:
    explicit Assets(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& name, Assets& assets)>;

    // Registers the loader of an asset type for every Assets (types register theirs once at start-up).
    template <class T>
    static void addLoader(Loader<T> loader) {
        loaders()[typeid(T)] = [loader](const std::string& name, Assets& a) -> std::shared_ptr<void> {
            return loader(name, a);
        };
    }

    // Throws std::runtime_error naming the asset when it cannot be loaded.
    template <class T>
    AssetRef<T> get(const std::string& name) {
        checkName(name);
        auto& cache = cache_[typeid(T)];
        if (auto it = cache.find(name); it != cache.end())
            return AssetRef<T>(name, std::static_pointer_cast<T>(it->second));
        auto loader = loaders().find(typeid(T));
        if (loader == loaders().end()) throw std::runtime_error("no loader for the asset type of '" + name + "'");
        std::shared_ptr<void> asset = loader->second(name, *this);
        cache.emplace(name, asset);
        return AssetRef<T>(name, std::static_pointer_cast<T>(asset));
    }

    // Calls `visit` with every asset of type T loaded so far.
    template <class T, class Visit>
    void forEachLoaded(Visit visit) const {
        const auto it = cache_.find(typeid(T));
        if (it == cache_.end()) return;
        for (const auto& [name, asset] : it->second) visit(AssetRef<T>(name, std::static_pointer_cast<T>(asset)));
    }

    // Reads a JSON file of the asset folder; throws std::runtime_error with the file and the parse problem.
    nlohmann::json readJson(const std::filesystem::path& relative) const;

private:
    static void checkName(const std::string& name);
    std::filesystem::path root_;
    using RawLoader = std::function<std::shared_ptr<void>(const std::string&, Assets&)>;
    static std::unordered_map<std::type_index, RawLoader>& loaders();
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> cache_;
};

// JSON text may nest arrays and objects this deep; deeper text is refused before anything recurses over it.
inline constexpr int maxJsonDepth = 256;

// Parses JSON text; throws std::runtime_error "<source>: line L, column C: <problem>" for any syntax error,
// a number out of range or nesting deeper than maxJsonDepth.
nlohmann::json parseJson(std::string_view text, const std::string& source);
// Reads and parses a JSON file; a missing, unreadable or directory path is named as such.
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace engine
