/*
 * Loads scenes in two ways: at once, or staged in the background with the work done inside
 * endOfFrame(). loadScene() only checks the name and leaves it in pendingName_, while
 * loadSceneAsync() puts a shared AsyncLoad in loads_. endOfFrame() serves both: it activates at
 * most one finished load, moves the others on through advance(), then runs the pending name
 * through loadNow(). Each path builds a complete Scene before it calls activate(), so a build that
 * throws never reaches the engine's active scene.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"

namespace engine {

// Drops a half-built scene and also sets done_, so a caller that waits on isDone() stops waiting.
// progress_ keeps the value it had.
void AsyncLoad::fail(std::string error) {
    failed_ = true;
    done_ = true;
    error_ = std::move(error);
    scene_.reset();
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

const std::vector<std::string>& SceneManager::sceneList() const { return engine_.project().scenes; }

int SceneManager::indexOf(std::string_view name) const {
    const auto& list = sceneList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

std::filesystem::path SceneManager::fileOf(std::string_view name) const {
    return engine_.assetDir() / "scenes" / (std::string(name) + ".json");
}

std::string SceneManager::nameAt(int index) const {
    const auto& list = sceneList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[index];
}

void SceneManager::loadScene(std::string_view name) {
    if (indexOf(name) < 0) {
        engine_.log().error("scene '" + std::string(name) + "' is not in the scene list");
        return;
    }
    // A later call in the same frame overwrites the name, so the last valid request wins.
    pendingName_ = name;
}

void SceneManager::loadScene(int index) {
    const std::string name = nameAt(index);
    if (name.empty()) return engine_.log().error("no scene at position " + std::to_string(index) + " of the scene list");
    loadScene(name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    // loads_ holds just the loads still under way, so a scene that was activated or failed earlier
    // gets a fresh load here.
    for (const auto& running : loads_)
        if (running->name_ == name) return running;
    auto load = std::make_shared<AsyncLoad>();
    load->name_ = name;
    if (indexOf(name) < 0) {
        // This load never enters loads_; the caller gets it back already done and failed.
        load->fail("scene '" + std::string(name) + "' is not in the scene list");
        engine_.log().error(load->error());
        return load;
    }
    load->file_ = fileOf(name);
    loads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int index) {
    const std::string name = nameAt(index);
    if (name.empty()) {
        auto load = std::make_shared<AsyncLoad>();
        load->fail("no scene at position " + std::to_string(index) + " of the scene list");
        engine_.log().error(load->error());
        return load;
    }
    return loadSceneAsync(name);
}

void SceneManager::loadNow(std::string_view name) {
    if (indexOf(name) < 0)
        throw LoadError({{std::string(name), "", "", "scene '" + std::string(name) + "' is not in the scene list"}});
    const std::filesystem::path file = fileOf(name);
    auto scene = std::make_unique<Scene>(engine_, std::string(name));
    SceneLoader(engine_).buildScene(SceneLoader::readFile(file), file.string(), *scene);
    activate(std::move(scene), std::string(name), file.string());
}

// Does not consult the scene list. The scene is named after the file without its extension:
// "levels/Arena.json" gives "Arena".
void SceneManager::loadFileNow(const std::filesystem::path& file) {
    auto scene = std::make_unique<Scene>(engine_, file.stem().string());
    SceneLoader(engine_).buildScene(SceneLoader::readFile(file), file.string(), *scene);
    activate(std::move(scene), file.stem().string(), file.string());
}

void SceneManager::activate(std::unique_ptr<Scene> scene, const std::string& name, const std::string& file) {
    engine_.trace("scene_load", {{"scene", name}, {"file", file}});
    engine_.activateScene(std::move(scene));
}

// A background load moves one stage per frame: read the file, build the scene, then wait for activation.
void SceneManager::advance(AsyncLoad& load) {
    try {
        if (load.stage_ == 0) {
            load.document_ = SceneLoader::readFile(load.file_);
            load.progress_ = 0.3f;
        } else if (load.stage_ == 1) {
            load.scene_ = std::make_unique<Scene>(engine_, load.name_);
            SceneLoader(engine_).buildScene(load.document_, load.file_.string(), *load.scene_);
            // The scene is built, so the parsed JSON can be released while the load waits for its
            // activation.
            load.document_ = nullptr;
            load.progress_ = 0.9f;
        }
        // An exception skips this step. Stage 2 means built and waiting. A load requested during
        // frame 10 is read at the end of frame 10 (0.3), built at the end of 11 (0.9) and
        // activated at the end of 12 at the earliest.
        if (load.stage_ < 2) ++load.stage_;
    } catch (const std::exception& e) {
        load.fail(std::string("loading scene '") + load.name_ + "' failed:\n" + e.what());
        engine_.log().error(load.error());
    }
}

void SceneManager::endOfFrame() {
    // A load that reached 0.9 in an earlier frame replaces the scene now (the first one allowed to);
    // the others move on by one stage.
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
        AsyncLoad& load = **it;
        if (load.failed_ || load.stage_ < 2 || !load.allowSceneActivation) continue;
        // The list may hold the last reference to the load; this copy keeps `load` valid after the
        // erase.
        auto keep = *it;
        loads_.erase(it);
        // An activated background load cancels a loadScene() request made before it. Clearing
        // comes before activate(), so a name set during the activation is still served below.
        pendingName_.clear();
        activate(std::move(load.scene_), load.name_, load.file_.string());
        load.progress_ = 1.0f;
        load.done_ = true;
        // The erase made the iterator invalid, so the loop has to end here.
        break;
    }
    for (auto& load : loads_)
        if (!load->failed_ && load->stage_ < 2) advance(*load);
    // Callers that hold the shared pointer can still read the error after the load leaves the
    // list.
    std::erase_if(loads_, [](auto& l) { return l->failed_; });
    if (!pendingName_.empty()) {
        const std::string name = std::move(pendingName_);
        pendingName_.clear();
        try {
            loadNow(name);
        } catch (const std::exception& e) {
            engine_.log().error("loading scene '" + name + "' failed:\n" + e.what());
        }
    }
}

}  // namespace engine
