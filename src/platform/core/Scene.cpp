/*
 * Owns the root objects of a scene and creates and finds objects in it. New objects hang either
 * under a parent transform or in the root list, and the engine is told once they are in place.
 * Lookups return null when nothing matches.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Destroys the objects in the body, while the scene's other members still exist.
Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::createObject(std::string name, Transform* parent, bool active) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    ref.activeSelf_ = active;
    if (parent) {
        ref.transform().parent_ = parent;
        // A child joins its parent's scene, even if createObject was called on another one.
        ref.setScene(parent->object().scene());
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    engine_->hierarchyChanged(ref);
    return ref;
}

// For "A/B/C", a root named "A" is asked for "B/C". If it has no such child, the next root named
// "A" is tried.
SceneObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (auto& r : roots_)
        if (r->name() == first) {
            if (slash == std::string_view::npos) return r.get();
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
        }
    return nullptr;
}

// The walk does not stop at a match; the check on found keeps the first one visited.
SceneObject* Scene::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    forEachObject([&](SceneObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    return found;
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](SceneObject&) { ++n; });
    return n;
}

}  // namespace engine
