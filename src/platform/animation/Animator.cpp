/*
 * Plays an AnimatorController on a rig: evaluate() runs the state machine of the layers, poses the
 * bones, moves the root and then runs IK. Calls from outside store parameter values or a pending
 * request per layer, and the next step acts on them. A layer plays one current state and, during a
 * transition, a next one, whose state index is -1 otherwise. Public entry points call
 * ensureBound() first, because layers_, values_ and stateHooks_ are laid out to match the bound
 * controller and are indexed by its numbers.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

namespace {

// Kinds of once-only warnings, mixed into the key so that a parameter and a state of one name stay apart.
enum WarningKind : std::uint32_t { WarnParameter = 1, WarnValue, WarnState, WarnLayer, WarnIk };

// The factor 8 leaves the low three bits free for the kind, which runs from 1 to 5: hash 5 with
// WarnState gives 43. The cast to unsigned comes first so that a large hash wraps instead of
// overflowing a signed int.
std::uint32_t warningKey(WarningKind kind, int hash) { return static_cast<std::uint32_t>(hash) * 8u + kind; }

std::string label(int hash, std::string_view name) {
    return name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
}

struct LimbBones {
    HumanBone upper, middle, end;
    bool bendsForward;  // knees bend forward, elbows back
};
// Indexed by AvatarIKGoal, so the rows must stay in the order of that enum. solveIk() walks this
// table in step with ikGoals_.
constexpr std::array<LimbBones, avatarIKGoalCount> limbs = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, true},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, true},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, false},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, false},
}};

}  // namespace

Animator::Animator() {
    // The quaternion takes w first, so this is the identity. It stands in for bones that no avatar
    // has bound.
    restPose_.fill(Quat(1, 0, 0, 0));
    pose_ = restPose_;
}

Animator::~Animator() = default;

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("avatar", &Animator::avatar)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed);
}

void Animator::awake() {
    system_ = engine().system<AnimatorSystem>();
    ensureBound();
}

// The animator is listed with the system just while it is enabled. system_ is set in awake(),
// which therefore has to come first for the registration to happen.
void Animator::onEnable() {
    if (system_) system_->add(*this);
}

void Animator::onDisable() {
    if (system_) system_->remove(*this);
}

// ---- binding ----

void Animator::setController(AssetRef<AnimatorController> next) {
    controller = std::move(next);
    ensureBound();
}

void Animator::setAvatar(AssetRef<Avatar> next) {
    avatar = std::move(next);
    ensureBound();
}

// Compares the assets in use with those last bound, so an assignment straight to the controller or
// avatar field is picked up as well as one through a setter. When nothing changed it costs two
// pointer comparisons.
void Animator::ensureBound() {
    // A hook may call back into the animator in mid-step. Rebinding there would clear layers_ and
    // stateHooks_ while evaluate() still holds references into them, so it waits for a call after
    // the step.
    if (evaluating_) return;
    if (boundController_ != controller.get()) bindController();
    if (boundAvatar_ != avatar.get()) bindAvatar();
}

// Starts afresh: parameters return to their defaults, layers to their default states, and pending
// requests are lost. Clearing started_ makes the next evaluate() send onStateEnter for the default
// states, since no hook is called here.
void Animator::bindController() {
    boundController_ = controller.get();
    started_ = false;
    values_.clear();
    layers_.clear();
    stateHooks_.clear();
    if (!controller) return;
    // values_ keeps the order of controller->parameters, so that an index found in one is good for
    // the other.
    for (const AnimatorParameter& p : controller->parameters) {
        ParameterValue v;
        v.number = p.defaultFloat;
        v.integer = p.defaultInt;
        // Triggers start unset whatever their default says; just bools take it over.
        v.flag = p.type == ParameterType::Bool && p.defaultBool;
        values_.push_back(v);
    }
    for (const AnimatorLayer& l : controller->layers) {
        LayerRuntime r;
        r.weight = l.weight;
        r.current.state = l.defaultState;
        layers_.push_back(r);
    }
    // The asset checked every hook's fields when it loaded.
    std::vector<std::string> problems;
    // Hooks of the whole controller lie in one flat list, by layer, state and entry. callHooks()
    // finds them at firstHook + i, so this order must match the one by which firstHook was
    // numbered.
    for (const AnimatorLayer& l : controller->layers)
        for (const AnimatorState& s : l.states)
            for (const StateHookEntry& h : s.hooks) stateHooks_.push_back(makeStateHook(*h.type, h.fields, engine().assets(), problems));
}

void Animator::bindAvatar() {
    boundAvatar_ = avatar.get();
    for (auto& b : bones_) b.reset();
    restPose_.fill(Quat(1, 0, 0, 0));
    if (avatar) {
        for (int i = 0; i < humanBoneCount; ++i) {
            const std::string& path = avatar->paths[i];
            // A bone without a path is simply absent from this rig and gives no warning, unlike a
            // path that leads nowhere.
            if (path.empty()) continue;
            Transform* bone = transform().find(path);
            if (!bone) {
                engine().log().warning("Animator on '" + object().path() + "': avatar '" + avatar->name + "' maps " +
                                       std::string(humanBoneNames[i]) + " to '" + path + "', which is not there");
                continue;
            }
            bones_[i].reset(bone);
            // The rest pose is whatever the bone holds at the moment of binding. samplePose()
            // starts from it, so binding in the middle of a movement would freeze that posture as
            // the rest.
            restPose_[i] = bone->localRotation();
        }
    }
    pose_ = restPose_;
}

Transform* Animator::getBoneTransform(HumanBone bone) const {
    const_cast<Animator*>(this)->ensureBound();
    return bones_[static_cast<int>(bone)].get();
}

// ---- parameters ----

void Animator::warnOnce(std::uint32_t key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    engine().log().warning("Animator on '" + object().path() + "': " + message);
}

// Shared gate of the getters and setters: looks the hash up, checks the type and returns the live
// value, or null after a warning. The pointer leads into values_ and is good until the next
// rebinding.
Animator::ParameterValue* Animator::parameter(int hash, ParameterType type, std::string_view name) {
    ensureBound();
    if (!controller) {
        warnOnce(warningKey(WarnParameter, hash), "no controller, so no parameter " + label(hash, name));
        return nullptr;
    }
    const int i = controller->parameterIndex(hash);
    if (i < 0) {
        warnOnce(warningKey(WarnParameter, hash), "controller '" + controller->name + "' has no parameter " + label(hash, name));
        return nullptr;
    }
    const ParameterType actual = controller->parameters[i].type;
    if (actual != type) {
        warnOnce(warningKey(WarnParameter, hash), "parameter " + label(hash, name) + " of controller '" + controller->name +
                                                      "' is a " + toString(actual) + ", not a " + toString(type));
        return nullptr;
    }
    return &values_[i];
}

void Animator::setFloat(int hash, float value, std::string_view name) {
    if (!std::isfinite(value)) return warnOnce(warningKey(WarnValue, hash), "ignored a non-finite value for " + label(hash, name));
    if (ParameterValue* p = parameter(hash, ParameterType::Float, name)) {
        p->number = value;
        // A value set directly ends any damped motion; without this the next damped call would
        // start with the old speed.
        p->velocity = 0;
    }
}

void Animator::setFloat(int hash, float value, float dampTime, float deltaTime, std::string_view name) {
    if (!std::isfinite(value) || !std::isfinite(dampTime) || !std::isfinite(deltaTime))
        return warnOnce(warningKey(WarnValue, hash), "ignored a non-finite value for " + label(hash, name));
    // smoothDamp keeps its speed in velocity between calls, so the value approaches the target
    // over several frames. The call has to be repeated, with the time passed since the last one.
    if (ParameterValue* p = parameter(hash, ParameterType::Float, name))
        p->number = math::smoothDamp(p->number, value, p->velocity, dampTime, std::numeric_limits<float>::infinity(),
                                     deltaTime);
}

// Getters bind lazily like the setters; an Animator is never a const object, so the cast is sound.
float Animator::getFloat(int hash, std::string_view name) const {
    const ParameterValue* p = const_cast<Animator*>(this)->parameter(hash, ParameterType::Float, name);
    return p ? p->number : 0.0f;
}

void Animator::setInteger(int hash, int value, std::string_view name) {
    if (ParameterValue* p = parameter(hash, ParameterType::Int, name)) p->integer = value;
}

int Animator::getInteger(int hash, std::string_view name) const {
    const ParameterValue* p = const_cast<Animator*>(this)->parameter(hash, ParameterType::Int, name);
    return p ? p->integer : 0;
}

void Animator::setBool(int hash, bool value, std::string_view name) {
    if (ParameterValue* p = parameter(hash, ParameterType::Bool, name)) p->flag = value;
}

bool Animator::getBool(int hash, std::string_view name) const {
    const ParameterValue* p = const_cast<Animator*>(this)->parameter(hash, ParameterType::Bool, name);
    return p && p->flag;
}

// The flag stays up until a transition that names the trigger consumes it, or until it is lowered
// here, so a trigger set between steps is not lost.
void Animator::setTriggerValue(int hash, bool value, std::string_view name) {
    if (ParameterValue* p = parameter(hash, ParameterType::Trigger, name)) p->flag = value;
}

// ---- state requests and queries ----

bool Animator::validLayer(int layer) const {
    if (layer >= 0 && layer < layerCount()) return true;
    warnOnce(warningKey(WarnLayer, layer), "there is no layer " + std::to_string(layer));
    return false;
}

// Resolves the state name and stores the request without acting on it; applyRequest() carries it
// out during a step. A layer holds one pending request, so a later call replaces an earlier one
// that has not been applied.
void Animator::request(std::string_view state, int layer, Request r) {
    ensureBound();
    const int hash = stringToHash(state);
    if (!controller) return warnOnce(warningKey(WarnState, hash), "no controller, so no state '" + std::string(state) + "'");
    // Layer -1 stands for the first layer that has a state of this name. Other negative numbers
    // are turned down by validLayer().
    if (layer == -1) {
        for (int l = 0; l < layerCount() && layer < 0; ++l)
            if (controller->stateIndex(l, hash) >= 0) layer = l;
        if (layer < 0)
            return warnOnce(warningKey(WarnState, hash),
                            "controller '" + controller->name + "' has no state '" + std::string(state) + "'");
    }
    if (!validLayer(layer)) return;
    r.state = controller->stateIndex(layer, hash);
    if (r.state < 0)
        return warnOnce(warningKey(WarnState, hash), "layer '" + controller->layers[layer].name + "' of controller '" +
                                                         controller->name + "' has no state '" + std::string(state) + "'");
    layers_[layer].pending = r;
}

void Animator::crossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    // The duration is a fraction of the current state's cycle and becomes seconds in
    // applyRequest(), when it is known which state is being left. A negative one counts as an
    // immediate change.
    request(state, layer, {RequestKind::CrossFade, 0, std::max(0.0f, normalizedDuration), false, normalizedTime});
}

void Animator::crossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime) {
    request(state, layer, {RequestKind::CrossFade, 0, std::max(0.0f, seconds), true, normalizedTime});
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    request(state, layer, {RequestKind::Play, 0, 0, false, normalizedTime});
}

StateInfo Animator::getCurrentStateInfo(int layer) const {
    const_cast<Animator*>(this)->ensureBound();
    return validLayer(layer) ? infoOf(layer, layers_[layer].current) : StateInfo{};
}

StateInfo Animator::getNextStateInfo(int layer) const {
    const_cast<Animator*>(this)->ensureBound();
    // Without a transition there is no next state to describe, so the caller gets a default
    // StateInfo and no warning.
    if (!validLayer(layer) || layers_[layer].next.state < 0) return {};
    return infoOf(layer, layers_[layer].next);
}

bool Animator::isInTransition(int layer) const {
    const_cast<Animator*>(this)->ensureBound();
    return validLayer(layer) && layers_[layer].next.state >= 0;
}

int Animator::getLayerIndex(std::string_view name) const {
    const_cast<Animator*>(this)->ensureBound();
    for (int l = 0; l < layerCount(); ++l)
        if (controller->layers[l].name == name) return l;
    return -1;
}

float Animator::getLayerWeight(int layer) const {
    const_cast<Animator*>(this)->ensureBound();
    return validLayer(layer) ? layers_[layer].weight : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    ensureBound();
    // A weight set on layer 0 is stored and reported back, but samplePose() shows that layer in
    // full regardless.
    if (validLayer(layer) && std::isfinite(weight)) layers_[layer].weight = math::clamp01(weight);
}

StateInfo Animator::infoOf(int layer, const Playing& p) const {
    const AnimatorState& s = stateOf(layer, p.state);
    StateInfo info;
    info.nameHash = s.nameHash;
    info.tagHash = s.tagHash;
    // The time is not wrapped: 2.25 in a looping state means a quarter into the third cycle.
    info.normalizedTime = static_cast<float>(p.time);
    info.speed = stateRate(s);
    info.length = secondsPerCycle(s);
    info.loop = s.loop;
    return info;
}

// ---- the state machine ----

float Animator::stateLength(const AnimatorState& s) const { return motionLength(s.motion); }

// Multiplies the state's own speed, its optional speed parameter and the speed of the whole
// animator. The result may be negative, which plays the state backward.
float Animator::stateRate(const AnimatorState& s) const {
    const float parameterFactor = s.speedParameter >= 0 ? values_[s.speedParameter].number : 1.0f;
    return s.speed * parameterFactor * speed;
}

// A 3-second motion at rate 2 or -2 takes 1.5 seconds. Near rate 0 the plain length is returned,
// which avoids a division by zero and keeps relative transition durations finite.
float Animator::secondsPerCycle(const AnimatorState& s) const {
    const float rate = std::abs(stateRate(s));
    return rate > math::epsilon ? stateLength(s) / rate : stateLength(s);
}

// A duration of zero counts as complete, so the division is not reached.
float Animator::transitionWeight(const LayerRuntime& l) const {
    return l.duration > 0 ? math::clamp01(l.elapsed / l.duration) : 1.0f;
}

void Animator::move(Playing& p, const AnimatorState& s, float dt) const {
    // The time before the step is kept because root motion and exit times need the whole stretch
    // covered, not just its end. A step of 0.1 seconds at rate 1 through a 2-second motion adds
    // 0.05.
    p.previousTime = p.time;
    p.time += static_cast<double>(dt) * stateRate(s) / stateLength(s);
}

void Animator::applyRequest(int layer) {
    LayerRuntime& l = layers_[layer];
    const Request r = l.pending;
    // Cleared before any hook runs, so that a request made from one of the hooks below survives
    // for the next step.
    l.pending.kind = RequestKind::None;
    if (r.kind == RequestKind::None) return;
    if (r.kind == RequestKind::Play) {
        if (l.next.state >= 0) {
            callHooks(layer, l.next, HookCall::Exit);
            l.next.state = -1;
        }
        callHooks(layer, l.current, HookCall::Exit);
        // previousTime equals the start time, so no stretch before it counts as played.
        l.current = {r.state, r.time, r.time};
        callHooks(layer, l.current, HookCall::Enter);
        return;
    }
    // A cross-fade during a transition keeps whichever side shows more and fades from it.
    if (l.next.state >= 0) {
        // finishTransition() makes the next state current; the other branch drops it and stays
        // with the old one. Either way next is free for the new target, and both states have had
        // their exit calls in turn.
        if (transitionWeight(l) >= 0.5f) {
            finishTransition(layer);
        } else {
            callHooks(layer, l.next, HookCall::Exit);
            l.next.state = -1;
        }
    }
    // Read after the choice above, since that may have changed the current state. A relative
    // duration of 0.25 with a cycle of 2 seconds gives 0.5 seconds.
    const float seconds = r.fixedDuration ? r.duration : r.duration * secondsPerCycle(stateOf(layer, l.current.state));
    startTransition(layer, r.state, seconds, r.time);
}

// The old state goes on playing as current while the new one fades in as next. The new state's
// enter hooks therefore run before the old one's exit hooks, even at zero duration; a play()
// request calls them the other way round.
void Animator::startTransition(int layer, int target, float seconds, float offset) {
    LayerRuntime& l = layers_[layer];
    l.next = {target, offset, offset};
    l.elapsed = 0;
    l.duration = seconds;
    callHooks(layer, l.next, HookCall::Enter);
    if (seconds <= 0) finishTransition(layer);
}

void Animator::finishTransition(int layer) {
    LayerRuntime& l = layers_[layer];
    callHooks(layer, l.current, HookCall::Exit);
    // The next state keeps the time it has reached, so the motion runs on without a jump.
    l.current = l.next;
    l.next.state = -1;
    l.elapsed = l.duration = 0;
}

// Moves the layer's one or two states by dt and, for layer 0, reports the root motion of that
// stretch. Other layers leave root untouched, so they pose bones without moving the character.
void Animator::advance(int layer, float dt, RootDelta& root) {
    LayerRuntime& l = layers_[layer];
    const AnimatorState& current = stateOf(layer, l.current.state);
    move(l.current, current, dt);
    RootDelta fromCurrent;
    if (layer == 0 && current.rootMotion)
        fromCurrent = motionRootDelta(current.motion, l.current.previousTime, l.current.time, current.loop);
    if (l.next.state < 0) {
        if (layer == 0) root = fromCurrent;
        return;
    }
    const AnimatorState& next = stateOf(layer, l.next.state);
    move(l.next, next, dt);
    // The fade follows the animator's speed but not the speeds of the states: it halts with the
    // animator at 0 and still runs forward when playing backward.
    l.elapsed += dt * std::abs(speed);
    if (layer == 0) {
        const RootDelta fromNext = next.rootMotion ? motionRootDelta(next.motion, l.next.previousTime, l.next.time, next.loop)
                                                   : RootDelta{};
        // Taken after elapsed has grown. With a duration of 0.2, 0.1 elapsed before and a step of
        // 0.05, the next state contributes 0.75 of the root motion.
        const float w = transitionWeight(l);
        root = fromCurrent.scaled(1 - w).plus(fromNext.scaled(w));
    }
    // Comes last because the blend above needs both states; finishing earlier would overwrite the
    // current one.
    if (l.elapsed >= l.duration) finishTransition(layer);
}

bool Animator::transitionReady(const AnimatorTransition& t, const AnimatorState& from, const Playing& p) const {
    if (!t.hasExitTime) return true;
    if (from.loop && t.exitTime < 1) {
        // Once per cycle, in the step that passes the exit time.
        const double cycle = std::floor(p.time - t.exitTime);
        // With exit time 0.75 and a step from 1.7 to 1.8, cycle is 1 and 1.75 lies after 1.7, so
        // it fires. The following step starts at 1.8 and does not. Before the first pass cycle is
        // negative.
        return cycle >= 0 && cycle + t.exitTime > p.previousTime;
    }
    // Here the exit time is a threshold: once passed, the transition stays ready and can wait for
    // its conditions.
    return p.time >= t.exitTime;
}

// All conditions must hold, and an empty list holds at once. Triggers are tested through If like
// bools; reading them here does not use them up, which is left to consumeTriggers().
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        const ParameterValue& v = values_[c.parameter];
        const bool isInt = controller->parameters[c.parameter].type == ParameterType::Int;
        const float number = isInt ? static_cast<float>(v.integer) : v.number;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = v.flag; break;
            case ConditionMode::IfNot: holds = !v.flag; break;
            case ConditionMode::Greater: holds = number > c.threshold; break;
            case ConditionMode::Less: holds = number < c.threshold; break;
            case ConditionMode::Equals: holds = v.integer == static_cast<int>(c.threshold); break;
            case ConditionMode::NotEqual: holds = v.integer != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const TransitionCondition& c : t.conditions)
        if (controller->parameters[c.parameter].type == ParameterType::Trigger) values_[c.parameter].flag = false;
}

// Picks at most one transition: the any-state ones come first, judged by their conditions alone,
// then those of the current state. Within a list the first match wins, so the order in the
// controller is a priority.
void Animator::evaluateTransitions(int layer) {
    LayerRuntime& l = layers_[layer];
    if (l.next.state >= 0) return;  // automatic transitions do not interrupt one another
    const AnimatorLayer& cl = controller->layers[layer];
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : cl.anyStateTransitions) {
        if (chosen || !conditionsHold(t)) continue;
        // Leaving the trigger set would let it fire later, after the layer had moved on to another
        // state.
        if (t.target == l.current.state && !t.canTransitionToSelf)
            consumeTriggers(t);  // already there: the request is answered
        else
            chosen = &t;
    }
    const AnimatorState& from = stateOf(layer, l.current.state);
    for (const AnimatorTransition& t : from.transitions)
        if (!chosen && transitionReady(t, from, l.current) && conditionsHold(t)) chosen = &t;
    if (!chosen) return;
    // Just the triggers of the chosen transition are lowered; those of other candidates stay set
    // for a later step.
    consumeTriggers(*chosen);
    const float seconds = chosen->fixedDuration ? chosen->duration : chosen->duration * secondsPerCycle(from);
    startTransition(layer, chosen->target, seconds, chosen->offset);
}

// Hooks of one call share a StateInfo taken beforehand. An exception is logged with the hook and
// state, so that one failing hook stops neither the others nor the step.
void Animator::callHooks(int layer, const Playing& p, HookCall call) {
    const AnimatorState& s = stateOf(layer, p.state);
    if (s.hooks.empty()) return;
    const StateInfo info = infoOf(layer, p);
    for (std::size_t i = 0; i < s.hooks.size(); ++i) {
        StateHook& hook = *stateHooks_[s.firstHook + i];
        const char* name = call == HookCall::Enter ? "onStateEnter" : call == HookCall::Update ? "onStateUpdate" : "onStateExit";
        try {
            if (call == HookCall::Enter) hook.onStateEnter(*this, info, layer);
            else if (call == HookCall::Update) hook.onStateUpdate(*this, info, layer);
            else hook.onStateExit(*this, info, layer);
        } catch (const std::exception& e) {
            engine().log().error(s.hooks[i].type->name + "." + name + " on " + object().path() + " (state '" + s.name +
                                 "'): " + e.what());
        }
    }
}

// ---- motions and poses ----

Animator::BlendPoint Animator::blendPoint(const Motion& m) const {
    const float v = values_[m.blendParameter].number;
    const int last = static_cast<int>(m.children.size()) - 1;
    // Values outside the range hold the end child at weight 0, which lets callers skip sampling a
    // second clip. The two returns also keep the search below from running past the last child.
    if (v <= m.children.front().threshold) return {0, 0, 0};
    if (v >= m.children.back().threshold) return {last, last, 0};
    int i = 0;
    while (v >= m.children[i + 1].threshold) ++i;
    const float from = m.children[i].threshold, to = m.children[i + 1].threshold;
    return {i, i + 1, (v - from) / (to - from)};
}

float Animator::motionLength(const Motion& m) const {
    if (m.clip) return m.clip->length;
    if (!m.isBlendTree()) return 1.0f;  // an empty state counts one second per cycle
    const BlendPoint bp = blendPoint(m);
    // Cycles of 1 and 2 seconds at weight 0.25 blend to 1.25 seconds, so children of different
    // length stay in step.
    return math::lerp(m.children[bp.a].clip->length, m.children[bp.b].clip->length, bp.weight);
}

RootDelta Animator::motionRootDelta(const Motion& m, double from, double to, bool loop) const {
    if (m.clip) return m.clip->rootDelta(from, to, loop);
    if (!m.isBlendTree()) return {};
    // Children play in step (normalised time), but each moves the root at its own speed, so the blended
    // speed follows the weights.
    const BlendPoint bp = blendPoint(m);
    const float length = motionLength(m);
    const AnimationClip& a = *m.children[bp.a].clip;
    const AnimationClip& b = *m.children[bp.b].clip;
    // In a shared cycle a clip is stretched or squeezed, and this factor restores its own speed.
    // Say both clips cover 2 units, in 1 and in 2 seconds, at weight 0.5: the cycle lasts 1.5
    // seconds, the deltas become 3 and 1.5, and the blend of 2.25 is 1.5 units per second, midway
    // between 2 and 1.
    const RootDelta da = a.rootDelta(from, to, loop).scaled(length / a.length);
    if (bp.weight <= 0) return da;
    const RootDelta db = b.rootDelta(from, to, loop).scaled(length / b.length);
    return da.scaled(1 - bp.weight).plus(db.scaled(bp.weight));
}

void Animator::sampleClip(const AnimationClip& clip, double time, bool loop, HumanBoneMask mask, const Pose& under,
                          Pose& out) {
    // Looping keeps the fraction, also for negative times: -0.25 becomes 0.75. Without looping the
    // clip holds its first or last pose.
    const double n = loop ? time - std::floor(time) : std::clamp(time, 0.0, 1.0);
    const float seconds = static_cast<float>(n) * clip.length;
    for (int b = 0; b < humanBoneCount; ++b) {
        const HumanBone bone = static_cast<HumanBone>(b);
        // Bones outside the mask or without a curve pass through what lies under this layer.
        out[b] = (mask & maskOf(bone)) && clip.animates(bone) ? clip.sampleRotation(bone, seconds) : under[b];
    }
}

void Animator::sampleMotion(const Motion& m, double time, bool loop, HumanBoneMask mask, const Pose& under,
                            Pose& out) const {
    if (m.clip) return sampleClip(*m.clip, time, loop, mask, under, out);
    if (!m.isBlendTree()) {
        out = under;
        return;
    }
    const BlendPoint bp = blendPoint(m);
    // Both children are sampled over the same pose, so a bone that neither animates comes out of
    // the blend unchanged.
    sampleClip(*m.children[bp.a].clip, time, loop, mask, under, out);
    if (bp.weight <= 0) return;
    Pose other;
    sampleClip(*m.children[bp.b].clip, time, loop, mask, under, other);
    for (int b = 0; b < humanBoneCount; ++b) out[b] = glm::slerp(out[b], other[b], bp.weight);
}

void Animator::samplePlaying(int layer, const Playing& p, HumanBoneMask mask, const Pose& under, Pose& out) const {
    const AnimatorState& s = stateOf(layer, p.state);
    sampleMotion(s.motion, p.time, s.loop, mask, under, out);
}

// Stacks the layers from the base up. The result so far serves as the pose under the next layer,
// so an upper layer replaces just the bones it animates within its mask, in proportion to its
// weight.
void Animator::samplePose() {
    // Starting from rest instead of the last pose returns unanimated bones to rest and discards
    // what IK did to bound bones in the step before.
    Pose result = restPose_;
    for (int layer = 0; layer < layerCount(); ++layer) {
        const LayerRuntime& l = layers_[layer];
        const HumanBoneMask mask = controller->layers[layer].mask;
        // The base layer always shows in full.
        const float weight = layer == 0 ? 1.0f : l.weight;
        if (weight <= 0) continue;
        Pose layerPose;
        samplePlaying(layer, l.current, mask, result, layerPose);
        if (l.next.state >= 0) {
            Pose next;
            samplePlaying(layer, l.next, mask, result, next);
            const float w = transitionWeight(l);
            // Cross-fading happens within the layer first, and the layer's weight is applied to
            // the outcome.
            for (int b = 0; b < humanBoneCount; ++b) layerPose[b] = glm::slerp(layerPose[b], next[b], w);
        }
        for (int b = 0; b < humanBoneCount; ++b) result[b] = glm::slerp(result[b], layerPose[b], weight);
    }
    pose_ = result;
    for (int b = 0; b < humanBoneCount; ++b)
        if (Transform* bone = bones_[b].get()) bone->setLocalRotation(pose_[b]);
}

// ---- root motion and IK ----

template <class Call>
void Animator::callComponents(std::uint32_t hookBit, const char* hookName, Call call) {
    // By index: a hook may add components.
    auto& components = object().components();
    // The size is read again on each round, so components added by a hook get their turn too.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!(c.hooks() & hookBit) || !c.isActiveAndEnabled()) continue;
        try {
            call(c);
        } catch (const std::exception& e) {
            engine().log().error(std::string(c.typeName()) + "." + hookName + " on " + object().path() + ": " + e.what());
        }
    }
}

// Publishes the root motion as world-space deltas, then gives it to the first taker: components
// with onAnimatorMove, then rootMotionTarget, then the transform itself. With applyRootMotion off
// and no such component the root stays put.
void Animator::moveRoot(const RootDelta& root) {
    const Quat rotation = transform().rotation();
    deltaPosition_ = rotation * root.position;
    deltaRotation_ = math::angleAxis(root.yaw, math::up);
    bool handled = false;
    callComponents(HookAnimatorMove, "onAnimatorMove", [&](Component& c) {
        // Set before the call, so a component that throws still counts as having taken over and
        // the motion is not applied behind its back.
        handled = true;
        c.onAnimatorMove();
    });
    if (handled || !applyRootMotion) return;
    if (rootMotionTarget)
        rootMotionTarget(deltaPosition_, deltaRotation_);
    else
        transform().setPositionAndRotation(transform().position() + deltaPosition_, rotation * deltaRotation_);
}

// Goals are cleared after each solve and bones are posed anew in each step, so the IK setters make
// sense just inside the callback. The name of the call forms the warning key, which gives one
// warning per setter.
bool Animator::inIkPass(const char* call) const {
    if (ikPass_) return true;
    warnOnce(warningKey(WarnIk, animationHash(call)), std::string(call) + " is honoured only during onAnimatorIK");
    return false;
}

void Animator::setLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    // The rig has no eye bones, so the eyes' share has nothing to turn.
    if (!inIkPass("setLookAtWeight")) return;
    lookAt_.weight = math::clamp01(weight);
    lookAt_.body = math::clamp01(bodyWeight);
    lookAt_.head = math::clamp01(headWeight);
    lookAt_.clamp = math::clamp01(clampWeight);
}

void Animator::setLookAtPosition(const Vec3& position) {
    if (inIkPass("setLookAtPosition")) lookAt_.target = position;
}

void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& position) {
    if (inIkPass("setIKPosition")) ikGoals_[static_cast<int>(goal)].position = position;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (inIkPass("setIKPositionWeight")) ikGoals_[static_cast<int>(goal)].positionWeight = math::clamp01(weight);
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    // slerp in solveIk() expects a unit quaternion, so a scaled input is normalised here.
    if (inIkPass("setIKRotation")) ikGoals_[static_cast<int>(goal)].rotation = glm::normalize(rotation);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (inIkPass("setIKRotationWeight")) ikGoals_[static_cast<int>(goal)].rotationWeight = math::clamp01(weight);
}

void Animator::setBoneLocalRotation(HumanBone bone, const Quat& rotation) {
    if (!inIkPass("setBoneLocalRotation")) return;
    // Written straight to the bone after sampling and before solveIk(), so the solvers start from
    // this rotation.
    if (Transform* t = bones_[static_cast<int>(bone)].get()) t->setLocalRotation(rotation);
}

void Animator::runIkPass(int layer) {
    ikPass_ = true;
    callComponents(HookAnimatorIK, "onAnimatorIK", [&](Component& c) { c.onAnimatorIK(layer); });
    // Lowered before solving, so the setters are open just for the callbacks. callComponents()
    // logs their exceptions, which lets control get here after a failing one.
    ikPass_ = false;
    solveIk();
}

void Animator::solveIk() {
    const auto bone = [&](HumanBone b) { return bones_[static_cast<int>(b)].get(); };
    // Looking comes before the limbs: turning the torso afterwards would carry the hands away from
    // goals they had reached.
    if (Transform* head = bone(HumanBone::Head); head && lookAt_.weight > 0) {
        Transform* const body[3] = {bone(HumanBone::Spine), bone(HumanBone::Chest), bone(HumanBone::UpperChest)};
        Transform* const heads[2] = {bone(HumanBone::Neck), head};
        ik::lookAt(body, heads, *head, transform().forward(), lookAt_);
    }
    for (int g = 0; g < avatarIKGoalCount; ++g) {
        IkGoal& goal = ikGoals_[g];
        Transform *upper = bone(limbs[g].upper), *middle = bone(limbs[g].middle), *end = bone(limbs[g].end);
        if (upper && middle && end) {
            const Vec3 hint = transform().forward() * (limbs[g].bendsForward ? 1.0f : -1.0f);
            if (goal.positionWeight > 0) ik::solveTwoBone(*upper, *middle, *end, goal.position, goal.positionWeight, hint);
            // Follows the position solve, because bending the limb also turns its end; setting the
            // rotation first would lose it.
            if (goal.rotationWeight > 0) end->setRotation(glm::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
        }
        // Weights last for one pass, so a component has to set them again in each onAnimatorIK.
        // Targets stay stored but have no effect at weight 0.
        goal.positionWeight = goal.rotationWeight = 0;
    }
    lookAt_.weight = 0;
}

// ---- the step ----

void Animator::evaluate(float deltaTime) {
    // Must run before the guard below, which turns ensureBound() into a no-op for the rest of the
    // step.
    ensureBound();
    if (!controller) return;
    // Clears the flag on any way out, including an exception; a flag left standing would block
    // later rebinding.
    struct Evaluating {
        bool& flag;
        explicit Evaluating(bool& f) : flag(f) { flag = true; }
        ~Evaluating() { flag = false; }
    } evaluating(evaluating_);
    // The default states are entered in the first step rather than at binding. All layers are
    // entered before any of them advances.
    if (!started_) {
        started_ = true;
        for (int layer = 0; layer < layerCount(); ++layer) callHooks(layer, layers_[layer].current, HookCall::Enter);
    }
    RootDelta root;
    for (int layer = 0; layer < layerCount(); ++layer) {
        // The order matters: a requested state already moves in this step, and transitions are
        // then judged at the new times. An automatic transition with a duration starts here at
        // weight 0 and gains weight from the next step on.
        applyRequest(layer);
        advance(layer, deltaTime, root);
        evaluateTransitions(layer);
        const LayerRuntime& l = layers_[layer];
        callHooks(layer, l.current, HookCall::Update);
        if (l.next.state >= 0) callHooks(layer, l.next, HookCall::Update);
    }
    // The pose waits until the layers are through, since it blends them all. The root moves next
    // and IK comes last, so that world-space goals are solved from the moved root and sampling
    // does not overwrite the result.
    samplePose();
    moveRoot(root);
    for (int layer = 0; layer < layerCount(); ++layer)
        if (controller->layers[layer].ikPass) runIkPass(layer);
}

}  // namespace engine
