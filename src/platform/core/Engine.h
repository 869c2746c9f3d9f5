#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Project.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/Assets.h"

namespace engine {

class Engine;
class SceneManager;
class StoredSettings;

// A piece of the engine that takes part in the frame (input, physics, animation, cameras, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame(Engine&) {}                // input edges
    virtual void physicsStep(Engine&, float dt) {}     // after every fixedUpdate of a fixed step
    virtual void afterUpdate(Engine&) {}               // after update and its routines: navigation agents
    virtual void animate(Engine&) {}                   // state machines, state hooks, root motion, IK
    virtual void afterLateUpdate(Engine&) {}           // camera brain
    virtual void render(Engine&) {}
    virtual void sceneActivated(Engine&, Scene&) {}    // a freshly loaded scene went live
};

// Wall-clock seconds one frame spent in each phase: the physics steps (fixed updates with them), animation,
// rendering, and the rest (input, starts, updates, routines, navigation, late updates, cameras, destroys).
struct FrameTimes {
    double update = 0, physics = 0, animation = 0, render = 0, frame = 0;
};

// The engine: the clock, the frame loop, the live scenes and the lifecycle of their components.
// One engine is current at a time; routines and hooks reach it through Engine::current().
class Engine {
public:
    explicit Engine(ProjectSettings project = {}, std::filesystem::path assetDir = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool hasCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    const ProjectSettings& project() const { return project_; }
    const Layers& layers() const { return project_.layers; }
    const std::filesystem::path& assetDir() const { return assetDir_; }
    Assets& assets() { return assets_; }

    void setTrace(std::unique_ptr<Trace> trace);
    void trace(std::string_view kind, nlohmann::json details);
    bool tracing() const { return trace_ != nullptr; }
    // The game's persistent store; throws std::logic_error (which hooks log) when none was given.
    StoredSettings& settings() const;
    void setSettings(StoredSettings* settings) { settings_ = settings; }

    // Runs one frame whose real duration is `realDelta` seconds.
    void step(float realDelta);
    void runFrames(int frames, float realDelta);
    // How long the last frame took, phase by phase.
    const FrameTimes& lastFrameTimes() const { return frameTimes_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Destroys at the end of the frame (after `delay` seconds of scaled time when given).
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    // Tears down and frees at once. Only for objects no hook of this frame is still using.
    void destroyImmediate(SceneObject& object) { destroyNow(object); }
    SceneObject& instantiateEmpty(std::string name, Transform* parent = nullptr);
    // Copies a template into the active scene (under `parent`) and brings it to life; throws LoadError.
    SceneObject& instantiate(const Template& templ, Transform* parent = nullptr);
    SceneObject& instantiate(const Template& templ, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);

    // Look-ups over the live scenes. Objects: active ones only unless said otherwise.
    SceneObject* find(std::string_view path) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    template <class T, class... Args> T& addSystem(Args&&... args);
    template <class T> T* system() const;

    // Hands the active scene over to `next`: tears down the old one (survivors excepted) and brings the
    // new one to life. Used by the scene manager.
    void activateScene(std::unique_ptr<Scene> next);

private:
    friend class Component;
    friend class SceneObject;
    friend class Transform;
    friend class Scene;
    friend class SceneLoader;

    struct ComponentList {
        std::vector<Component*> items;
        bool holes = false;
    };

    void hierarchyChanged(SceneObject& object);
    void activateTree(SceneObject& object);
    void deactivateTree(SceneObject& object);
    void runActivation(SceneObject& object);
    void componentEnabled(Component& c);
    void componentDisabled(Component& c);
    void listen(Component& c);
    void unlisten(Component& c);
    void runStarts();
    template <class Hook> void runList(int list, Hook hook, const char* hookName);
    void fixedSteps();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void runDestroys();
    void tearDown(SceneObject& object);
    void compactLists();
    void callSafely(Component& c, const char* hookName, void (Component::*hook)());

    template <class F> void forEachLive(F&& f, bool includeInactive) const;

    ProjectSettings project_;
    std::filesystem::path assetDir_;
    Assets assets_{assetDir_};
    Time time_;
    Log log_;
    Random random_;
    RoutineScheduler routines_{time_, log_};
    std::unique_ptr<Trace> trace_;
    StoredSettings* settings_ = nullptr;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    ComponentList lists_[3];
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    Engine* previous_ = nullptr;
    FrameTimes frameTimes_;
};

template <class F>
void Engine::forEachLive(F&& f, bool includeInactive) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        s->forEachObject([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy()) f(o);
        });
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachLive(
        [&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachLive([&](SceneObject& o) { o.getComponents<T>(out); }, includeInactive);
    return out;
}

template <class T, class... Args>
T& Engine::addSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    return ref;
}

template <class T>
T* Engine::system() const {
    for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

}  // namespace engine
