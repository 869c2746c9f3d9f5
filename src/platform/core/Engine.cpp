/*
 * Runs the frame loop and the component lifecycle. step advances the clock, runs fixed steps,
 * starts, updates, animation, late updates and rendering, and only then carries out queued
 * destroys and compacts the hook lists. Activation changes come in through hierarchyChanged or
 * setEnabled and end in componentEnabled and componentDisabled, which keep enabledNow_ and the
 * lists in step. A component waits in the start queue first and joins the lists only once started.
 * Hooks can change these collections while they are being walked, so many loops go by index and
 * unlisten leaves null holes.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// Holds a Ref rather than a pointer, since the object may be gone before the delay ends. The
// destroy it then makes has no delay, so it joins the queue for the end of that frame.
Routine destroyAfter(Engine& engine, Ref<SceneObject> object, float delay) {
    co_await WaitForSeconds{delay};
    if (SceneObject* o = object.get()) engine.destroy(*o);
}
}  // namespace

Engine::Engine(ProjectSettings project, std::filesystem::path assetDir)
    : project_(std::move(project)), assetDir_(std::move(assetDir)), previous_(g_current) {
    // previous_ already holds the engine that was current, and the destructor puts it back, so
    // nested engines must end in reverse order of creation.
    g_current = this;
    active_ = std::make_unique<Scene>(*this, "");
    active_->live_ = true;
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    persistent_->live_ = true;
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Scene objects go before the systems and the scheduler their components may still refer to.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (auto& r : s->roots_) tearDown(*r);
    active_.reset();
    persistent_.reset();
    systems_.clear();
    // Restored last, so that hooks run by the teardown above still find this engine through
    // current().
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

StoredSettings& Engine::settings() const {
    if (!settings_) throw std::logic_error("no stored settings are open");
    return *settings_;
}

void Engine::setTrace(std::unique_ptr<Trace> trace) { trace_ = std::move(trace); }

void Engine::trace(std::string_view kind, nlohmann::json details) {
    if (trace_) trace_->record(time_, kind, std::move(details));
}

// ---- frame ----

void Engine::step(float realDelta) {
    Time& t = time_;
    ++t.frameCount;
    t.realtimeSinceStartup += realDelta;
    // Real time advances by the full delta, game time by the capped one. With a maximum of 0.1 and
    // a timeScale of 0.5, a 0.5 s frame gives an unscaledDeltaTime of 0.1 and a deltaTime of 0.05.
    t.unscaledDeltaTime = std::min(realDelta, t.maximumDeltaTime);
    t.unscaledTime += t.unscaledDeltaTime;
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;

    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); };
    const auto start = Clock::now();
    for (auto& s : systems_) s->beginFrame(*this);
    const auto physicsStart = Clock::now();
    fixedSteps();
    const auto physicsEnd = Clock::now();
    // Runs after the fixed steps, so a newly enabled component gets start before its first update
    // and no fixedUpdate until a later frame.
    runStarts();
    runList(0, &Component::update, "update");
    routines_.resumeDue(false);
    for (auto& s : systems_) s->afterUpdate(*this);
    const auto animationStart = Clock::now();
    for (auto& s : systems_) s->animate(*this);
    const auto animationEnd = Clock::now();
    runList(2, &Component::lateUpdate, "lateUpdate");
    for (auto& s : systems_) s->afterLateUpdate(*this);
    const auto renderStart = Clock::now();
    for (auto& s : systems_) s->render(*this);
    const auto renderEnd = Clock::now();
    routines_.resumeDue(true);
    // Destroys wait until here so that objects queued during the frame stay valid for the hooks
    // and systems that still use them.
    runDestroys();
    scenes_->endOfFrame();
    // Compacting moves entries, so it has to happen when no runList is walking the lists.
    compactLists();
    FrameTimes& f = frameTimes_;
    f.frame = seconds(start, Clock::now());
    f.physics = seconds(physicsStart, physicsEnd);
    f.animation = seconds(animationStart, animationEnd);
    f.render = seconds(renderStart, renderEnd);
    f.update = std::max(0.0, f.frame - f.physics - f.animation - f.render);
}

void Engine::runFrames(int frames, float realDelta) {
    for (int i = 0; i < frames; ++i) step(realDelta);
}

// Catches fixed time up with frame time in whole steps and carries the remainder over. With a step
// of 0.02, fixedTime 0 and time 0.05, it steps to 0.02 and 0.04 and leaves 0.01 for the next
// frame; a short frame may run no step. During a step, time and deltaTime hold the fixed values,
// and the frame's own are put back afterwards.
void Engine::fixedSteps() {
    Time& t = time_;
    const float frameDelta = t.deltaTime;
    const double frameTime = t.time;
    // The small tolerance keeps rounding in the summed times from putting off a step that is due.
    while (t.fixedTime + t.fixedDeltaTime <= frameTime + 1e-7) {
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.time = t.fixedTime;
        runList(1, &Component::fixedUpdate, "fixedUpdate");
        for (auto& s : systems_) s->physicsStep(*this, t.fixedDeltaTime);
    }
    t.inFixedStep = false;
    t.deltaTime = frameDelta;
    t.time = frameTime;
}

template <class Hook>
void Engine::runList(int list, Hook hook, const char* hookName) {
    auto& items = lists_[list].items;
    // The size is read again each round because a hook may append components; those are reached in
    // this same pass. Null entries are holes left by unlisten.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            log_.error(std::string(c->typeName()) + "." + hookName + " on " + c->object().path() + ": " + e.what());
        }
    }
}

// Logs a std::exception instead of passing it on, so one failing hook does not stop activation or
// teardown of the rest.
void Engine::callSafely(Component& c, const char* hookName, void (Component::*hook)()) {
    try {
        (c.*hook)();
    } catch (const std::exception& e) {
        log_.error(std::string(c.typeName()) + "." + hookName + " on " + c.object().path() + ": " + e.what());
    }
}

void Engine::runStarts() {
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        // Cleared before the checks, so a component that was disabled while waiting can be queued
        // again when it is next enabled.
        c->queuedForStart_ = false;
        if (!c->enabledNow_ || c->started_) continue;
        // Set before the call, so start is not repeated even if it throws or switches the
        // component off and on.
        c->started_ = true;
        callSafely(*c, "start", &Component::start);
        // start may have disabled the component, in which case it must not enter the lists.
        if (c->enabledNow_) listen(*c);
    }
    startQueue_.clear();
}

void Engine::compactLists() {
    for (int l = 0; l < 3; ++l) {
        ComponentList& list = lists_[l];
        if (!list.holes) continue;
        std::size_t out = 0;
        // Slides live entries down in order and updates their slots: A, null, C becomes A, C, with
        // C's slot going from 2 to 1. Writing in place works because out never passes the entry
        // being read.
        for (Component* c : list.items)
            if (c) {
                c->slots_[l] = static_cast<std::int32_t>(out);
                list.items[out++] = c;
            }
        list.items.resize(out);
        list.holes = false;
    }
}

// ---- lifecycle ----

void Engine::listen(Component& c) {
    if (!c.started_) {
        if (!c.queuedForStart_) {
            c.queuedForStart_ = true;
            startQueue_.emplace_back(&c);
        }
        return;
    }
    // The order matches the list numbers that step and fixedSteps pass to runList: 0 update, 1
    // fixedUpdate, 2 lateUpdate. A slot of zero or more means already listed, so calling listen
    // twice adds nothing.
    static constexpr std::uint32_t bits[3] = {HookUpdate, HookFixedUpdate, HookLateUpdate};
    for (int l = 0; l < 3; ++l)
        if ((c.hooks_ & bits[l]) && c.slots_[l] < 0) {
            c.slots_[l] = static_cast<std::int32_t>(lists_[l].items.size());
            lists_[l].items.push_back(&c);
        }
}

void Engine::unlisten(Component& c) {
    for (int l = 0; l < 3; ++l)
        if (c.slots_[l] >= 0) {
            // Nulling instead of erasing keeps other components' slots right and lets a runList in
            // progress carry on.
            lists_[l].items[c.slots_[l]] = nullptr;
            c.slots_[l] = -1;
            lists_[l].holes = true;
        }
}

void Engine::componentEnabled(Component& c) {
    // Set before the hook runs, so an onEnable that calls setEnabled(false) is properly followed
    // by componentDisabled.
    c.enabledNow_ = true;
    listen(c);
    callSafely(c, "onEnable", &Component::onEnable);
}

void Engine::componentDisabled(Component& c) {
    c.enabledNow_ = false;
    unlisten(c);
    callSafely(c, "onDisable", &Component::onDisable);
}

void Engine::hierarchyChanged(SceneObject& o) {
    const Transform* parent = o.transform().parent();
    // A root has no parent to follow, so it takes its activity from the scene: nothing in a scene
    // wakes until live_ is set.
    const bool parentActive = parent ? parent->object().activeInHierarchy() : o.scene().live();
    const bool now = parentActive && o.activeSelf() && !o.destroyPending_;
    if (now == o.activeInHierarchy_) return;
    if (now)
        activateTree(o);
    else
        deactivateTree(o);
}

namespace {
// Collects the objects whose state will change without changing them yet. Activation skips a child
// that is switched off itself, along with its subtree; deactivation skips branches that are
// already inactive.
void markTree(SceneObject& o, bool active, std::vector<SceneObject*>* changed) {
    if (active ? !o.activeSelf() : !o.activeInHierarchy()) return;
    if (changed) changed->push_back(&o);
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) markTree(t.child(i)->object(), active, changed);
}
}  // namespace

void Engine::activateTree(SceneObject& o) {
    std::vector<SceneObject*> changed;
    markTree(o, true, &changed);
    // The whole tree is marked before any hook runs, so an awake on the parent already sees its
    // children as active.
    for (SceneObject* s : changed) s->activeInHierarchy_ = true;
    runActivation(o);
}

// Goes parent first, and gives each component awake and then onEnable before moving on to the next
// component. awoken_ limits awake to the first activation; later ones bring only onEnable.
void Engine::runActivation(SceneObject& o) {
    if (!o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.activeInHierarchy_) return;  // a hook switched the object off again
        Component& c = *o.components_[i];
        if (c.destroyPending_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            callSafely(c, "awake", &Component::awake);
        }
        // Checked again after awake, which may have disabled the component, enabled it already or
        // switched the object off.
        if (c.enabled_ && !c.enabledNow_ && o.activeInHierarchy_) componentEnabled(c);
    }
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) runActivation(t.child(i)->object());
}

void Engine::deactivateTree(SceneObject& o) {
    std::vector<SceneObject*> changed;
    markTree(o, false, &changed);
    for (SceneObject* s : changed) s->activeInHierarchy_ = false;
    for (SceneObject* s : changed)
        for (std::size_t i = 0; i < s->components_.size(); ++i) {
            Component& c = *s->components_[i];
            // Routines stop even on components that are disabled, since those can own routines
            // too.
            routines_.stopAll(&c);
            if (c.enabledNow_) componentDisabled(c);
        }
}

// ---- destruction ----

void Engine::destroy(SceneObject& object, float delay) {
    if (delay > 0) {
        // The routine has no owner, so stopping some component's routines does not cancel the
        // destroy.
        routines_.start(nullptr, destroyAfter(*this, Ref<SceneObject>(&object), delay));
        return;
    }
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    // An object's transform cannot be destroyed on its own; such a request is ignored.
    if (component.destroyPending_ || &component == &component.object().transform()) return;
    component.destroyPending_ = true;
    destroyComponents_.emplace_back(&component);
}

void Engine::runDestroys() {
    // Components go before objects. Anything a hook adds to the queue being walked is handled in
    // this pass, but a component queued while objects are being destroyed waits for the next
    // frame.
    for (std::size_t i = 0; i < destroyComponents_.size(); ++i)
        if (Component* c = destroyComponents_[i].get()) destroyComponentNow(*c);
    destroyComponents_.clear();
    for (std::size_t i = 0; i < destroyObjects_.size(); ++i)
        if (SceneObject* o = destroyObjects_[i].get()) destroyNow(*o);
    destroyObjects_.clear();
}

void Engine::destroyComponentNow(Component& c) {
    routines_.stopAll(&c);
    if (c.enabledNow_) componentDisabled(c);
    if (c.awoken_) callSafely(c, "onDestroy", &Component::onDestroy);
    // Stopped a second time because onDisable or onDestroy may have started new routines.
    routines_.stopAll(&c);
    auto& list = c.object().components_;
    std::erase_if(list, [&](auto& p) { return p.get() == &c; });
}

// Runs the closing hooks for a whole tree but frees nothing; the caller does that. Every onDisable
// in the tree comes before the first onDestroy, and clearing awoken_ keeps onDestroy from running
// twice.
void Engine::tearDown(SceneObject& o) {
    if (o.activeInHierarchy_) deactivateTree(o);
    for (auto& c : o.components_) {
        routines_.stopAll(c.get());
        if (c->awoken_) {
            c->awoken_ = false;
            callSafely(*c, "onDestroy", &Component::onDestroy);
        }
        routines_.stopAll(c.get());
        unlisten(*c);
    }
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i) tearDown(t.child(i)->object());
}

void Engine::destroyNow(SceneObject& o) {
    o.destroyPending_ = true;
    tearDown(o);
    auto& siblings = o.transform().siblings();
    // Looked up only after the teardown, since its hooks may have changed the sibling list.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &o; });
    if (it != siblings.end()) siblings.erase(it);
}

SceneObject& Engine::instantiate(const Template& templ, Transform* parent) {
    // A parent decides which scene the copy belongs to; without one it goes to the active scene.
    return SceneLoader(*this).instantiate(templ, parent ? parent->object().scene() : *active_, parent);
}

SceneObject& Engine::instantiate(const Template& templ, const Vec3& position, const Quat& rotation, Transform* parent) {
    return SceneLoader(*this).instantiate(templ, parent ? parent->object().scene() : *active_, parent, &position,
                                          &rotation);
}

SceneObject& Engine::instantiateEmpty(std::string name, Transform* parent) {
    return active_->createObject(std::move(name), parent);
}

// ---- scenes ----

void Engine::activateScene(std::unique_ptr<Scene> next) {
    // Every root is marked before the first teardown, so hooks of one root cannot queue another
    // for destruction or bring it back to life.
    for (auto& r : active_->roots_) r->destroyPending_ = true;
    for (auto& r : active_->roots_) tearDown(*r);
    active_ = std::move(next);
    // Must come before hierarchyChanged, which reads it to decide whether roots are active.
    // Systems are told last, after the awake and onEnable hooks of the new objects.
    active_->live_ = true;
    for (std::size_t i = 0; i < active_->roots_.size(); ++i) hierarchyChanged(*active_->roots_[i]);
    for (auto& s : systems_) s->sceneActivated(*this, *active_);
}

// ---- look-ups ----

SceneObject* Engine::find(std::string_view path) const {
    // A slash means a path, tried in the active scene and then the persistent one; an inactive
    // match is passed over. A bare name is compared with every active object.
    if (path.find('/') != std::string_view::npos) {
        for (const Scene* s : {active_.get(), persistent_.get()})
            if (SceneObject* o = s->find(path); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    SceneObject* found = nullptr;
    forEachLive(
        [&](SceneObject& o) {
            // The walk cannot be cut short, so the test on found is what keeps the first match.
            if (!found && o.name() == path) found = &o;
        },
        false);
    return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    forEachLive(
        [&](SceneObject& o) {
            if (!found && o.tag() == tag) found = &o;
        },
        false);
    return found;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    forEachLive(
        [&](SceneObject& o) {
            if (o.tag() == tag) out.push_back(&o);
        },
        false);
    return out;
}

}  // namespace engine
