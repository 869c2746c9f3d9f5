/*
 * Turns a JSON description of an animator controller into an AnimatorController, or throws one
 * error that lists the problems found in it. The parse function hands an empty controller to a
 * ControllerReader, which fills it in place and goes on after a problem where it can, so one run
 * reports many mistakes. Parameters are read before layers and state names before state bodies,
 * because names are resolved to list indices while reading. A controller with a recorded problem
 * is never returned, so the reader may leave placeholders such as -1 or "?" behind. The lookups at
 * the end find parameters and states by name hash.
 */
#include "platform/animation/AnimatorController.h"

#include <stdexcept>

#include "platform/data/Assets.h"

namespace engine {

namespace {

using json = nlohmann::json;

struct ModeName {
    const char* name;
    ConditionMode mode;
};
// The error text in readCondition spells these words out by hand and modeFits switches over the
// modes, so a new entry has to be added in all three places.
constexpr ModeName modeNames[] = {{"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},
                                  {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
                                  {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual}};

// Decides which parameter types a condition may test. A trigger can only be tested for being set,
// and equality is limited to ints: "equals" on a float is refused, while "greater" passes for both
// float and int.
bool modeFits(ConditionMode mode, ParameterType type) {
    switch (mode) {
        case ConditionMode::If: return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::IfNot: return type == ParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less: return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual: return type == ParameterType::Int;
    }
    return false;
}

// Good for one document: it appends to the controller it was given and to its own problem list,
// and clears neither. Both references must outlive the reader.
class ControllerReader {
public:
    ControllerReader(AnimatorController& controller, Assets& assets) : c_(controller), assets_(assets) {}

    void read(const json& doc) {
        if (!doc.is_object()) return problem("", "a controller must be a JSON object");
        // Has to come before the layers: states, blend trees and conditions store indices into
        // this list, and parameterNamed finds only what is already in it.
        readParameters(doc);
        const auto layers = doc.find("layers");
        if (layers == doc.end() || !layers->is_array() || layers->empty())
            return problem("", "needs a non-empty list \"layers\"");
        for (const json& l : *layers) readLayer(l);
    }

    const std::vector<std::string>& problems() const { return problems_; }

private:
    // Returns nothing, so callers can record a problem and leave in one statement with `return
    // problem(...)`. An empty `where` stands for the document itself; otherwise the entry reads
    // like "layer 'Base', state 'Run': unknown parameter 'x'".
    void problem(const std::string& where, const std::string& what) {
        problems_.push_back(where.empty() ? what : where + ": " + what);
    }

    // Optional typed members: true when present and of the right kind; a wrong kind is a problem.
    bool number(const json& obj, const char* key, const std::string& where, float& out) {
        const auto it = obj.find(key);
        // An absent key is no problem and leaves `out` untouched, so the default the caller put
        // there stays in force. The two readers below work the same way.
        if (it == obj.end()) return false;
        if (!it->is_number()) {
            problem(where, std::string("\"") + key + "\" must be a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool flag(const json& obj, const char* key, const std::string& where, bool& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) {
            problem(where, std::string("\"") + key + "\" must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // False means either absent or unusable. Callers that require the key add their own message,
    // so a parameter with "name": 5 yields two entries: one for the wrong kind, one for the
    // missing name.
    bool text(const json& obj, const char* key, const std::string& where, std::string& out) {
        const auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_string() || it->get<std::string>().empty()) {
            problem(where, std::string("\"") + key + "\" must be a non-empty string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // The index stays valid because the parameter list no longer changes once layers are being
    // read. A result of -1 has already been reported, but callers must still check for it before
    // indexing.
    int parameterNamed(const std::string& name, const std::string& where) {
        for (std::size_t i = 0; i < c_.parameters.size(); ++i)
            if (c_.parameters[i].name == name) return static_cast<int>(i);
        problem(where, "unknown parameter '" + name + "'");
        return -1;
    }

    // Turns a failed load into a problem and an empty reference, so one bad clip does not hide
    // mistakes further on.
    AssetRef<AnimationClip> clip(const std::string& name, const std::string& where) {
        try {
            return assets_.get<AnimationClip>(name);
        } catch (const std::exception& e) {
            problem(where, "clip '" + name + "' does not load: " + e.what());
            return {};
        }
    }

    void readParameters(const json& doc) {
        const auto list = doc.find("parameters");
        if (list == doc.end()) return;
        if (!list->is_array()) return problem("parameters", "must be a list");
        for (const json& p : *list) {
            AnimatorParameter param;
            if (!p.is_object() || !text(p, "name", "parameters", param.name)) {
                problem("parameters", "every parameter needs a \"name\"");
                continue;
            }
            const std::string where = "parameter '" + param.name + "'";
            param.hash = animationHash(param.name);
            // A missing type becomes an empty string, which matches none of the words and ends in
            // the last branch.
            const std::string type = p.value("type", std::string());
            if (type == "float") param.type = ParameterType::Float;
            else if (type == "int") param.type = ParameterType::Int;
            else if (type == "bool") param.type = ParameterType::Bool;
            else if (type == "trigger") param.type = ParameterType::Trigger;
            else {
                problem(where, "\"type\" must be float, int, bool or trigger");
                continue;
            }
            if (auto d = p.find("default"); d != p.end()) {
                // A float accepts whole numbers too, so 1 fits it, but an int refuses 1.5. Bools
                // and triggers share the boolean default.
                const bool fits = param.type == ParameterType::Float ? d->is_number()
                                  : param.type == ParameterType::Int ? d->is_number_integer()
                                                                     : d->is_boolean();
                // A bad default does not drop the parameter; otherwise each use of its name would
                // be reported as unknown as well.
                if (!fits) problem(where, std::string("\"default\" does not fit a ") + toString(param.type));
                else if (param.type == ParameterType::Float) param.defaultFloat = d->get<float>();
                else if (param.type == ParameterType::Int) param.defaultInt = d->get<int>();
                else param.defaultBool = d->get<bool>();
            }
            // Parameters are looked up by hash, so two different names with the same hash cannot
            // coexist any more than a repeated name can. The first declaration stays, and later
            // uses of a repeated name resolve to it.
            bool clash = false;
            for (auto& other : c_.parameters)
                if (other.hash == param.hash) {
                    problem(where, other.name == param.name ? "is declared twice" : "has the hash of '" + other.name + "'");
                    clash = true;
                }
            if (!clash) c_.parameters.push_back(std::move(param));
        }
    }

    // Builds the layer in a local and appends it at the very end, so an early return leaves no
    // half-read layer in the controller. The default state and the any-state transitions come
    // after the states because they refer to them by name.
    void readLayer(const json& l) {
        AnimatorLayer layer;
        if (!l.is_object() || !text(l, "name", "layers", layer.name)) return problem("layers", "every layer needs a \"name\"");
        const std::string where = "layer '" + layer.name + "'";
        for (auto& other : c_.layers)
            if (other.name == layer.name) problem(where, "is declared twice");
        number(l, "weight", where, layer.weight);
        flag(l, "ikPass", where, layer.ikPass);
        readMask(l, where, layer);

        const auto states = l.find("states");
        if (states == l.end() || !states->is_array() || states->empty())
            return problem(where, "needs a non-empty list \"states\"");
        // Names first, so transitions may point at states declared after them.
        for (const json& s : *states) {
            AnimatorState state;
            if (!s.is_object() || !text(s, "name", where, state.name)) {
                problem(where, "every state needs a \"name\"");
                // The placeholder keeps layer.states in step with the JSON list; the loop below
                // pairs the two by index. A second nameless state is therefore also reported as
                // declared twice.
                state.name = "?";
            }
            state.nameHash = animationHash(state.name);
            for (auto& other : layer.states)
                if (other.nameHash == state.nameHash) problem(where + ", state '" + state.name + "'", "is declared twice");
            layer.states.push_back(std::move(state));
        }
        // No state is added from here on, so the references handed to readState stay valid while
        // it runs.
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if ((*states)[i].is_object()) readState((*states)[i], layer, layer.states[i], where);

        std::string defaultState;
        if (text(l, "defaultState", where, defaultState)) {
            layer.defaultState = stateNamed(layer, defaultState, where);
            // The unknown name is already recorded; 0 keeps the index in range, as the state list
            // is not empty here.
            if (layer.defaultState < 0) layer.defaultState = 0;
        }
        if (auto any = l.find("anyState"); any != l.end()) {
            if (!any->is_array()) problem(where, "\"anyState\" must be a list of transitions");
            else
                for (const json& t : *any) readTransition(t, layer, nullptr, where, layer.anyStateTransitions);
        }
        c_.layers.push_back(std::move(layer));
    }

    void readMask(const json& l, const std::string& where, AnimatorLayer& layer) {
        const auto mask = l.find("mask");
        if (mask == l.end()) return;
        if (!mask->is_array()) return problem(where, "\"mask\" must be a list of human bones");
        // A given list starts from no bones and adds each named one, so an empty list masks out
        // everything. Without the key the layer keeps its initial mask.
        layer.mask = 0;
        for (const json& b : *mask) {
            const auto bone = b.is_string() ? humanBoneFromName(b.get<std::string>()) : std::nullopt;
            if (!bone) problem(where, "mask entry " + b.dump() + " is not a human bone");
            else layer.mask |= maskOf(*bone);
        }
    }

    int stateNamed(const AnimatorLayer& layer, const std::string& name, const std::string& where) {
        for (std::size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        problem(where, "unknown state '" + name + "'");
        return -1;
    }

    // Expects the names of all the layer's states to be in place, since the transitions read at
    // the end resolve their targets among them.
    void readState(const json& s, AnimatorLayer& layer, AnimatorState& state, const std::string& layerWhere) {
        const std::string where = layerWhere + ", state '" + state.name + "'";
        readMotion(s, state, where);
        // The motion must be read first, as looping defaults to the clip's own setting, or for a
        // blend tree to that of its first child. An explicit "loop" then overrides it: a looping
        // clip with "loop": false plays as a non-looping state.
        state.loop = state.motion.clip ? state.motion.clip->loop
                                       : state.motion.isBlendTree() && state.motion.children.front().clip &&
                                             state.motion.children.front().clip->loop;
        flag(s, "loop", where, state.loop);
        flag(s, "rootMotion", where, state.rootMotion);
        number(s, "speed", where, state.speed);
        std::string tag, speedParameter;
        if (text(s, "tag", where, tag)) state.tagHash = animationHash(tag);
        if (text(s, "speedParameter", where, speedParameter)) {
            state.speedParameter = parameterNamed(speedParameter, where);
            // The index is tested first because an unknown name gives -1.
            if (state.speedParameter >= 0 && c_.parameters[state.speedParameter].type != ParameterType::Float)
                problem(where, "speed parameter '" + speedParameter + "' must be a float");
        }
        readHooks(s, state, where);
        if (auto list = s.find("transitions"); list != s.end()) {
            if (!list->is_array()) problem(where, "\"transitions\" must be a list");
            else
                for (const json& t : *list) readTransition(t, layer, &state, layerWhere, state.transitions);
        }
    }

    // A state has either one clip or a blend tree; with both, neither is read. A state with
    // neither is accepted and keeps an empty motion.
    void readMotion(const json& s, AnimatorState& state, const std::string& where) {
        const bool hasClip = s.contains("clip"), hasTree = s.contains("blendTree");
        if (hasClip && hasTree) return problem(where, "has both \"clip\" and \"blendTree\"");
        std::string clipName;
        if (text(s, "clip", where, clipName)) state.motion.clip = clip(clipName, where);
        if (!hasTree) return;
        const json& tree = s["blendTree"];
        std::string parameter;
        if (!tree.is_object() || !text(tree, "parameter", where, parameter))
            return problem(where, "\"blendTree\" needs a \"parameter\"");
        state.motion.blendParameter = parameterNamed(parameter, where + ", blend tree");
        if (state.motion.blendParameter >= 0 && c_.parameters[state.motion.blendParameter].type != ParameterType::Float)
            problem(where + ", blend tree", "parameter '" + parameter + "' must be a float");
        const auto children = tree.find("children");
        if (children == tree.end() || !children->is_array() || children->empty())
            return problem(where + ", blend tree", "needs a non-empty list \"children\"");
        for (const json& child : *children) {
            BlendChild b;
            std::string name;
            if (!child.is_object() || !number(child, "threshold", where, b.threshold) || !text(child, "clip", where, name)) {
                problem(where + ", blend tree", "every child needs a \"threshold\" and a \"clip\"");
                continue;
            }
            // Thresholds must rise strictly: 0, 0.5, 0.5 is reported at the third child. The
            // comparison is with the last child kept, so one whose clip failed to load is passed
            // over.
            if (!state.motion.children.empty() && b.threshold <= state.motion.children.back().threshold)
                problem(where + ", blend tree", "thresholds must rise");
            b.clip = clip(name, where + ", blend tree");
            if (b.clip) state.motion.children.push_back(std::move(b));
        }
    }

    void readHooks(const json& s, AnimatorState& state, const std::string& where) {
        // Hooks are numbered through the whole controller in reading order, so each state owns a
        // consecutive range from firstHook. With 2, 0 and 1 hooks, three states get 0, 2 and 2,
        // and hookCount ends at 3. Set before the early returns so that states without hooks have
        // a value too.
        state.firstHook = c_.hookCount;
        const auto hooks = s.find("hooks");
        if (hooks == s.end()) return;
        if (!hooks->is_array()) return problem(where, "\"hooks\" must be a list");
        for (const json& h : *hooks) {
            std::string type;
            if (!h.is_object() || !text(h, "type", where, type)) {
                problem(where, "every hook needs a \"type\"");
                continue;
            }
            const StateHookTypes::Type* t = StateHookTypes::global().find(type);
            if (!t) {
                problem(where, "hook type '" + type + "' is not registered");
                continue;
            }
            // A trial instance checks the fields now, so a bad value is reported with the asset.
            std::vector<std::string> fieldProblems;
            makeStateHook(*t, h, assets_, fieldProblems);
            for (auto& p : fieldProblems) problem(where + ", hook '" + type + "'", p);
            state.hooks.push_back({t, h});
            // Counted only together with the append above; a skipped hook must not take a number,
            // or the ranges of later states would shift.
            ++c_.hookCount;
        }
    }

    // A null `from` means an any-state transition, which changes the wording of messages and which
    // settings are allowed. The result goes to `out`, the list of the source state or of the
    // layer.
    void readTransition(const json& t, const AnimatorLayer& layer, const AnimatorState* from,
                        const std::string& layerWhere, std::vector<AnimatorTransition>& out) {
        std::string to;
        const std::string source = from ? "transition from '" + from->name + "'" : "any-state transition";
        if (!t.is_object() || !text(t, "to", layerWhere, to)) return problem(layerWhere + ", " + source, "needs \"to\"");
        const std::string where = layerWhere + ", " + source + " to '" + to + "'";
        AnimatorTransition tr;
        tr.target = stateNamed(layer, to, where);
        // Giving "exitTime" switches the exit time on by itself, and the flag read next has the
        // last word: "exitTime": 0.9 with "hasExitTime": false leaves it off.
        tr.hasExitTime = number(t, "exitTime", where, tr.exitTime);
        flag(t, "hasExitTime", where, tr.hasExitTime);
        number(t, "duration", where, tr.duration);
        flag(t, "fixedDuration", where, tr.fixedDuration);
        number(t, "offset", where, tr.offset);
        flag(t, "canTransitionToSelf", where, tr.canTransitionToSelf);
        if (from && tr.canTransitionToSelf) problem(where, "\"canTransitionToSelf\" belongs to any-state transitions");
        if (tr.duration < 0) problem(where, "\"duration\" must not be negative");
        if (tr.hasExitTime && tr.exitTime < 0) problem(where, "\"exitTime\" must not be negative");
        if (!from && tr.hasExitTime) problem(where, "an any-state transition has no exit time");
        if (auto conditions = t.find("conditions"); conditions != t.end()) {
            if (!conditions->is_array()) problem(where, "\"conditions\" must be a list");
            else
                for (const json& c : *conditions) readCondition(c, where, tr);
        }
        // Looks at the key as well as the parsed list, so conditions that were refused are not
        // reported a second time here. An explicit empty list is accepted.
        if (!tr.hasExitTime && tr.conditions.empty() && !t.contains("conditions"))
            problem(where, "needs a condition or an exit time");
        // Keeping only resolved targets means a stored transition never points at state -1.
        if (tr.target >= 0) out.push_back(std::move(tr));
    }

    void readCondition(const json& c, const std::string& where, AnimatorTransition& tr) {
        std::string parameter, mode;
        if (!c.is_object() || !text(c, "parameter", where, parameter) || !text(c, "mode", where, mode))
            return problem(where, "every condition needs a \"parameter\" and a \"mode\"");
        TransitionCondition cond;
        cond.parameter = parameterNamed(parameter, where);
        bool known = false;
        for (auto& m : modeNames)
            if (mode == m.name) cond.mode = m.mode, known = true;
        if (!known) return problem(where, "condition mode '" + mode + "' is not one of if, ifNot, greater, less, equals, notEqual");
        // Already reported by parameterNamed; going on would index the list with -1.
        if (cond.parameter < 0) return;
        const ParameterType type = c_.parameters[cond.parameter].type;
        if (!modeFits(cond.mode, type))
            return problem(where, "condition '" + mode + "' does not apply to the " + toString(type) + " '" + parameter + "'");
        // The two flag modes need no threshold, and one given there is not read. The others
        // require it, and it is read as a float for int parameters too.
        const bool needsThreshold = cond.mode != ConditionMode::If && cond.mode != ConditionMode::IfNot;
        if (needsThreshold && !number(c, "threshold", where, cond.threshold))
            return problem(where, "condition '" + mode + "' on '" + parameter + "' needs a \"threshold\"");
        tr.conditions.push_back(cond);
    }

    AnimatorController& c_;
    Assets& assets_;
    std::vector<std::string> problems_;
};

}  // namespace

// Gives the same words that readParameters accepts, so messages match what stands in the JSON.
const char* toString(ParameterType type) {
    switch (type) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// A scan from the front, with -1 for an unknown hash. In a parsed controller at most one parameter
// can match, since clashing hashes are refused.
int AnimatorController::parameterIndex(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// `layer` must be a valid index, as it is not checked. A result of -1 means that this layer lacks
// the state, though another may have it.
int AnimatorController::stateIndex(int layer, int nameHash) const {
    const auto& states = layers[layer].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// `file` serves only as the heading of the error; the problems follow it, one per indented line.
// Throws std::runtime_error if there is at least one.
std::shared_ptr<AnimatorController> AnimatorController::parse(const json& doc, std::string name, const std::string& file,
                                                              Assets& assets) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(name);
    ControllerReader reader(*controller, assets);
    reader.read(doc);
    if (!reader.problems().empty()) {
        std::string message = file + ":";
        for (auto& p : reader.problems()) message += "\n  " + p;
        throw std::runtime_error(message);
    }
    return controller;
}

// The name "hero" becomes "animation/controllers/hero.json" under the asset root. Reading uses
// that relative path, while the full one goes only into error messages.
std::shared_ptr<AnimatorController> AnimatorController::load(const std::string& name, Assets& assets) {
    const std::string relative = "animation/controllers/" + name + ".json";
    return parse(assets.readJson(relative), name, (assets.root() / relative).string(), assets);
}

}  // namespace engine
