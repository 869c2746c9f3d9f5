/*
 * Builds scene objects, switches them on and off, and moves them between scenes. The constructor
 * creates the transform before anything else, and the hierarchy runs through it: path() climbs its
 * parents, setScene() descends its children. Changes of the active flag are handed to the engine
 * through hierarchyChanged().
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    auto t = makeComponent<Transform>();
    // Set by hand because the transform does not go through addComponent(), so it gets no awake()
    // here.
    t->object_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children go first, while this object's transform still exists for them to detach from.
    transform_->children_.clear();
    components_.clear();
}

Engine& SceneObject::engine() const { return scene_->engine(); }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Engine& e = engine();
    if (e.tracing() && scene_->live()) e.trace("active", {{"path", path()}, {"active", active}});
    e.hierarchyChanged(*this);
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

void SceneObject::setScene(Scene& scene) {
    scene_ = &scene;
    for (auto& c : transform_->children_) c->setScene(scene);
}

void SceneObject::dontDestroyOnLoad() {
    Engine& e = engine();
    // Only a root is owned by a scene's roots_ list, so the object must be detached before the
    // search below can find it.
    if (transform_->parent()) transform_->setParent(nullptr);
    Scene& target = e.persistentScene();
    if (scene_ == &target) return;
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& o) { return o.get() == this; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    roots.erase(it);
    setScene(target);
    target.roots_.push_back(std::move(self));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        c.awoken_ = true;
        c.awake();
        // awake() may have disabled the component, deactivated the object or enabled the component
        // already, so the flags are read again after it.
        if (c.enabled_ && activeInHierarchy_ && !c.enabledNow_) engine().componentEnabled(c);
    }
    return c;
}

}  // namespace engine
