/*
 * Holds a scene object's identity, flags and components, and answers typed component queries on
 * it, its descendants or its ancestors. The queries test each component with dynamic_cast, so a
 * base class or interface matches as well, and they reach other objects through the transform. The
 * object owns its components, while child objects are owned by its transform. The Component
 * templates at the end forward to the same queries on the owning object.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

// An object of a scene: name, tag, layer, own active flag, a transform and components.
class SceneObject : public Trackable {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    // The names from the scene root down to this object, joined by '/'.
    std::string path() const;
    // Keeps this object (moved to the scene root) alive across scene loads.
    void dontDestroyOnLoad();

    // The cast is valid because the overload below returns the very component it was given.
    template <class T> T& addComponent() { return static_cast<T&>(addComponent(makeComponent<T>())); }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

private:
    friend class Engine;
    friend class Scene;
    friend class SceneLoader;
    friend class Transform;
    // Changes the scene pointer of this object and all its descendants, but moves nothing between
    // the lists that own them.
    void setScene(Scene& scene);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // The object's own switch. It can be true while activeInHierarchy_ is false, for example under
    // an inactive parent.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    // Points into components_, which owns the transform as its first element.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* SceneObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Appends to `out` without clearing it, in the order the components were added.
template <class T>
void SceneObject::getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

// Searches depth first, this object included. With children B and D under A, and C under B, the
// order is A, B, C, D. Unless includeInactive is set, an inactive object ends the search of its
// whole branch, and calling this on an inactive object returns null.
template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->child(i)->object().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Visits objects in the same order and with the same pruning as getComponentInChildren(), and
// appends every match to `out`.
template <class T>
void SceneObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->child(i)->object().getComponentsInChildren<T>(out, includeInactive);
}

// Starts at this object, so its own component wins over an ancestor's. Active flags are not looked
// at.
template <class T>
T* SceneObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
}

// These bodies stand here because they need the complete SceneObject type.
template <class T> T* Component::getComponent() const { return object_->getComponent<T>(); }
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const { return object_->getComponentInParent<T>(); }

}  // namespace engine
