#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/HumanBone.h"
#include "platform/animation/StateHook.h"
#include "platform/data/Assets.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
const char* toString(ParameterType type);

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    int parameter = 0;  // index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int target = 0;  // state index in the layer
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;        // normalised time of the source state
    float duration = 0.25f;    // of the cross-fade: normalised time of the source state, or seconds when fixed
    bool fixedDuration = false;
    float offset = 0;          // normalised time the target starts at
    bool canTransitionToSelf = false;  // any-state only: may restart the state it leads to
};

struct BlendChild {
    float threshold = 0;
    AssetRef<AnimationClip> clip;
};

// What a state plays: one clip, a 1-D blend of clips along a float parameter, or nothing (the pose of the
// layers below shows through).
struct Motion {
    AssetRef<AnimationClip> clip;
    int blendParameter = -1;
    std::vector<BlendChild> children;  // thresholds rising
    bool isBlendTree() const { return !children.empty(); }
};

struct StateHookEntry {
    const StateHookTypes::Type* type = nullptr;
    nlohmann::json fields;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int tagHash = 0;
    Motion motion;
    float speed = 1;
    int speedParameter = -1;  // a float parameter the speed is multiplied by, or -1
    bool loop = false;
    bool rootMotion = true;
    std::vector<AnimatorTransition> transitions;
    std::vector<StateHookEntry> hooks;
    int firstHook = 0;  // position of this state's first hook among all hooks of the controller
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    bool ikPass = false;
    HumanBoneMask mask = allHumanBones;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // checked before the current state's own
};

// A state machine description shared by every animator that uses it, read from
// assets/animation/controllers/<name>.json:
//
//   {"parameters": [{"name": "Speed", "type": "float"}, {"name": "Grounded", "type": "bool", "default": true},
//                   {"name": "Shoot", "type": "trigger"}],
//    "layers": [{"name": "Base", "weight": 1, "ikPass": false, "mask": ["Spine", ...], "defaultState": "Move",
//      "states": [
//        {"name": "Move", "loop": true, "rootMotion": true,
//         "blendTree": {"parameter": "Speed", "children": [{"threshold": 0, "clip": "idle"}, {"threshold": 1, "clip": "run"}]},
//         "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "if"}], "duration": 0.1}]},
//        {"name": "Jump", "clip": "jump", "speed": 1, "speedParameter": "JumpSpeed", "tag": "Air",
//         "hooks": [{"type": "LandingHook", "someField": 1}],
//         "transitions": [{"to": "Move", "exitTime": 0.9, "duration": 0.2, "fixedDuration": true, "offset": 0}]}],
//      "anyState": [{"to": "Die", "conditions": [{"parameter": "Die", "mode": "if"}]}]}]}
//
// Condition modes: "if"/"ifNot" on bools and triggers (a trigger takes "if" only and is used up by the
// transition that fires), "greater"/"less" on floats and ints, "equals"/"notEqual" on ints, with a
// "threshold". A transition with "exitTime" (or "hasExitTime": true) waits for that normalised time; one
// without needs a condition. An any-state transition whose target is already playing only uses up its
// triggers, unless it has "canTransitionToSelf": true, which restarts the target. State "loop" defaults to
// the clip's own "loop".
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    int hookCount = 0;

    // -1 when there is no such parameter or state.
    int parameterIndex(int hash) const;
    int stateIndex(int layer, int nameHash) const;

    // Throws std::runtime_error naming `file` and every faulty layer, state, transition and parameter.
    static std::shared_ptr<AnimatorController> parse(const nlohmann::json& document, std::string name,
                                                     const std::string& file, Assets& assets);
    static std::shared_ptr<AnimatorController> load(const std::string& name, Assets& assets);
};

}  // namespace engine
