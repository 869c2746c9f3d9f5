/*
 * Connects a component to its object, engine and routines, mostly by passing calls on through
 * object_, so those calls need a component already attached to an object. setEnabled is the one
 * that keeps state: it records the wish and leaves running the hooks to the engine.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {
// Both parameters are taken by value so that they live in the coroutine frame across the wait.
Routine delayedCall(float delaySeconds, std::function<void()> fn) {
    co_await WaitForSeconds{delaySeconds};
    fn();
}
}  // namespace

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return engine().time(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; runActivation reads it when the object becomes
    // active.
    if (!object_ || !object_->activeInHierarchy() || destroyPending_) return;
    if (enabled && !enabledNow_)
        engine().componentEnabled(*this);
    else if (!enabled && enabledNow_)
        engine().componentDisabled(*this);
}

std::string_view Component::typeName() const { return TypeRegistry::global().nameOf(typeid(*this)); }

RoutineHandle Component::startRoutine(Routine routine) { return engine().routines().start(this, std::move(routine)); }
void Component::stopRoutine(RoutineHandle handle) { engine().routines().stop(handle); }
void Component::stopAllRoutines() { engine().routines().stopAll(this); }

// Disabling the component does not by itself cancel the call; deactivating its object does,
// through stopAll.
RoutineHandle Component::invoke(float delaySeconds, std::function<void()> fn) {
    return startRoutine(delayedCall(delaySeconds, std::move(fn)));
}

}  // namespace engine
