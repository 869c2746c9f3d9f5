#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Engine;
class SceneObject;
class Transform;
class Collider;
struct Collision;
struct Time;

// Which per-frame hooks a component type defines; the engine calls a hook only on types that define it.
enum HookBits : std::uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookAnimatorMove = 1u << 3,
    HookAnimatorIK = 1u << 4,
};

// Base of everything attached to a scene object. Hooks are virtual and empty here; the engine calls them
// in the documented order (see docs/ARCHITECTURE.md). Constructors only set variables.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledNow_; }
    std::string_view typeName() const;
    std::uint32_t hooks() const { return hooks_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerStay(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onCollisionStay(const Collision& collision) {}
    virtual void onCollisionExit(const Collision& collision) {}
    virtual void onAnimatorMove() {}
    virtual void onAnimatorIK(int layerIndex) {}

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    // Calls `fn` after `delaySeconds` of scaled time, as a routine owned by this component.
    RoutineHandle invoke(float delaySeconds, std::function<void()> fn);

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class RoutineScheduler;
    template <class T> friend std::unique_ptr<T> makeComponent();

    SceneObject* object_ = nullptr;
    std::uint32_t hooks_ = 0;
    std::uint32_t routineCount_ = 0;
    std::int32_t slots_[3] = {-1, -1, -1};  // positions in the engine's update, fixed-update and late-update lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool queuedForStart_ = false;
    bool enabledNow_ = false;  // onEnable has run and onDisable not since
    bool destroyPending_ = false;
};

template <class T>
constexpr std::uint32_t hookMaskOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorMove), void (Component::*)()>) m |= HookAnimatorMove;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>) m |= HookAnimatorIK;
    return m;
}

// Creates a component of type T, knowing which hooks it defines.
template <class T>
std::unique_ptr<T> makeComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    c->hooks_ = hookMaskOf<T>();
    return c;
}

}  // namespace engine
