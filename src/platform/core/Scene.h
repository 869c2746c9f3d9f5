#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace engine {

// A set of root objects with their hierarchies. A scene is built first and goes live when the engine
// activates it; only then do its objects become active in the hierarchy and receive hooks.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    bool live() const { return live_; }

    // A new object under `parent` (at the root when null). It comes to life at once when the scene is live,
    // the parent is active and `active` is true.
    SceneObject& createObject(std::string name, Transform* parent = nullptr, bool active = true);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // An object by path of names from the roots ("Managers/GameManager").
    SceneObject* find(std::string_view path) const;
    // The first object with this name anywhere in the scene (active or not).
    SceneObject* findByName(std::string_view name) const;
    std::size_t objectCount() const;

    template <class F> void forEachObject(F&& f) const {
        for (auto& r : roots_) visit(*r, f);
    }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneObject;
    template <class F> static void visit(SceneObject& o, F& f) {
        f(o);
        for (int i = 0; i < o.transform().childCount(); ++i) visit(o.transform().child(i)->object(), f);
    }

    Engine* engine_;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
