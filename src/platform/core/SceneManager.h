#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

// A scene being loaded in the background. The new scene is built over the following frames; its progress
// rises to 0.9 and holds there until the scene is activated, which happens at the end of the frame in
// which it is ready (and allowSceneActivation is true). Then isDone() is true. A load that fails is done
// too, with failed() true and the reason in error(); the running scene stays.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string name_;
    std::filesystem::path file_;
    nlohmann::json document_;
    std::unique_ptr<Scene> scene_;
    int stage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    void fail(std::string error);
};

// Loads scenes by name or by position in the project's scene list. Every load replaces the whole active
// scene; objects marked to survive loads stay.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    const std::vector<std::string>& sceneList() const;
    int indexOf(std::string_view name) const;  // -1 when not in the list
    std::filesystem::path fileOf(std::string_view name) const;

    // Replaces the active scene at the end of this frame.
    void loadScene(std::string_view name);
    void loadScene(int index);
    // A second request for a scene already loading in the background gets the running load.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);
    // Builds and activates a scene at once; throws LoadError and leaves the active scene running on failure.
    void loadNow(std::string_view name);
    void loadFileNow(const std::filesystem::path& file);

    // The engine calls this at the end of every frame.
    void endOfFrame();

private:
    void activate(std::unique_ptr<Scene> scene, const std::string& name, const std::string& file);
    void advance(AsyncLoad& load);
    std::string nameAt(int index) const;

    Engine& engine_;
    std::string pendingName_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace engine
