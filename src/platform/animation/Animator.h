#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/Ik.h"
#include "platform/animation/StateHook.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/data/Assets.h"

namespace engine {

class AnimatorSystem;
template <class T>
class TypeBuilder;

// Plays an animator controller on the object's humanoid rig. Once per frame, after `update`, the
// AnimatorSystem steps it: pending cross-fades, state times, transitions and state hooks, then the pose of
// every layer into the bones the avatar maps, then root motion, then the IK pass of layers that have one.
//
// Parameters and states are addressed by name or by `stringToHash(name)`. A name the controller does not know
// is a warning, logged once per animator and name; the call then does nothing (getters return 0 / false).
class Animator : public Component {
public:
    AssetRef<AnimatorController> controller;
    AssetRef<Avatar> avatar;
    bool applyRootMotion = false;
    float speed = 1;
    // Receives the root motion when `applyRootMotion` is on and no component of the object defines
    // onAnimatorMove. Unset, the motion is added to the transform.
    std::function<void(const Vec3& deltaPosition, const Quat& deltaRotation)> rootMotionTarget;

    static constexpr int stringToHash(std::string_view name) { return animationHash(name); }

    Animator();
    ~Animator() override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void setController(AssetRef<AnimatorController> next);
    // Maps the bones anew; the state machine keeps playing.
    void setAvatar(AssetRef<Avatar> next);
    // Null when the avatar does not map the bone or the rig lacks it.
    Transform* getBoneTransform(HumanBone bone) const;

    void setFloat(std::string_view name, float value) { setFloat(stringToHash(name), value, name); }
    void setFloat(int hash, float value) { setFloat(hash, value, {}); }
    // Moves the float toward `value` like a critically damped spring reaching it in about `dampTime` seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        setFloat(stringToHash(name), value, dampTime, deltaTime, name);
    }
    void setFloat(int hash, float value, float dampTime, float deltaTime) { setFloat(hash, value, dampTime, deltaTime, {}); }
    float getFloat(std::string_view name) const { return getFloat(stringToHash(name), name); }
    float getFloat(int hash) const { return getFloat(hash, {}); }
    void setInteger(std::string_view name, int value) { setInteger(stringToHash(name), value, name); }
    void setInteger(int hash, int value) { setInteger(hash, value, {}); }
    int getInteger(std::string_view name) const { return getInteger(stringToHash(name), name); }
    int getInteger(int hash) const { return getInteger(hash, {}); }
    void setBool(std::string_view name, bool value) { setBool(stringToHash(name), value, name); }
    void setBool(int hash, bool value) { setBool(hash, value, {}); }
    bool getBool(std::string_view name) const { return getBool(stringToHash(name), name); }
    bool getBool(int hash) const { return getBool(hash, {}); }
    void setTrigger(std::string_view name) { setTriggerValue(stringToHash(name), true, name); }
    void setTrigger(int hash) { setTriggerValue(hash, true, {}); }
    void resetTrigger(std::string_view name) { setTriggerValue(stringToHash(name), false, name); }
    void resetTrigger(int hash) { setTriggerValue(hash, false, {}); }

    // Requests take effect at the next animation step. `layer` -1 is the first layer with that state.
    // Cross-fades over `normalizedDuration` of the current state's length, starting the target at
    // `normalizedTime`.
    void crossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = 0);
    void crossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
    // Switches at once, without blending.
    void play(std::string_view state, int layer = -1, float normalizedTime = 0);

    StateInfo getCurrentStateInfo(int layer) const;
    // The state being faded to; an empty StateInfo when the layer is not in a transition.
    StateInfo getNextStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }
    int getLayerIndex(std::string_view name) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // The root motion of the last step, in world space (position) and about the object's own up axis
    // (rotation; applied as rotation × deltaRotation).
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }

    // Only during onAnimatorIK; elsewhere a warning, once. Weights are cleared after every IK pass.
    void setLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                         float clampWeight = 0.5f);
    void setLookAtPosition(const Vec3& position);
    void setIKPosition(AvatarIKGoal goal, const Vec3& position);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    // Sets the bone's local rotation at once.
    void setBoneLocalRotation(HumanBone bone, const Quat& rotation);

    // One animation step of `deltaTime` seconds (the AnimatorSystem passes the frame's scaled delta).
    void evaluate(float deltaTime);

    static void describe(TypeBuilder<Animator>& t);

private:
    friend class AnimatorSystem;
    using Pose = std::array<Quat, humanBoneCount>;

    struct ParameterValue {
        float number = 0;  // floats
        int integer = 0;
        bool flag = false;  // bools and triggers
        float velocity = 0;  // of damped floats
    };
    struct Playing {
        int state = -1;
        double time = 0;  // normalised
        double previousTime = 0;
    };
    enum class RequestKind { None, CrossFade, Play };
    struct Request {
        RequestKind kind = RequestKind::None;
        int state = 0;
        float duration = 0;
        bool fixedDuration = false;
        float time = 0;
    };
    struct LayerRuntime {
        Playing current;
        Playing next;  // state >= 0 while in a transition
        float elapsed = 0;  // seconds into the transition
        float duration = 0;  // seconds
        float weight = 1;
        Request pending;
    };
    struct IkGoal {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        float positionWeight = 0;
        float rotationWeight = 0;
    };

    void setFloat(int hash, float value, std::string_view name);
    void setFloat(int hash, float value, float dampTime, float deltaTime, std::string_view name);
    float getFloat(int hash, std::string_view name) const;
    void setInteger(int hash, int value, std::string_view name);
    int getInteger(int hash, std::string_view name) const;
    void setBool(int hash, bool value, std::string_view name);
    bool getBool(int hash, std::string_view name) const;
    void setTriggerValue(int hash, bool value, std::string_view name);
    // The parameter of that hash and type, or null after a warning.
    ParameterValue* parameter(int hash, ParameterType type, std::string_view name);
    void warnOnce(std::uint32_t key, const std::string& message) const;
    bool validLayer(int layer) const;
    bool inIkPass(const char* call) const;

    // Builds the run-time state when the controller or avatar differs from the bound one (fields may be set
    // directly, and other components may call in before this one's awake).
    void ensureBound();
    void bindController();
    void bindAvatar();
    void request(std::string_view state, int layer, Request r);

    const AnimatorState& stateOf(int layer, int state) const { return controller->layers[layer].states[state]; }
    float stateLength(const AnimatorState& state) const;  // seconds of one cycle at speed 1
    float stateRate(const AnimatorState& state) const;
    float secondsPerCycle(const AnimatorState& state) const;
    float transitionWeight(const LayerRuntime& layer) const;
    void move(Playing& p, const AnimatorState& state, float dt) const;
    void startTransition(int layer, int target, float seconds, float offset);
    StateInfo infoOf(int layer, const Playing& p) const;
    void applyRequest(int layer);
    void advance(int layer, float dt, RootDelta& root);
    void finishTransition(int layer);
    bool transitionReady(const AnimatorTransition& t, const AnimatorState& from, const Playing& p) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void evaluateTransitions(int layer);

    enum class HookCall { Enter, Update, Exit };
    void callHooks(int layer, const Playing& p, HookCall call);

    struct BlendPoint {
        int a = 0, b = 0;
        float weight = 0;  // of b
    };
    BlendPoint blendPoint(const Motion& motion) const;
    float motionLength(const Motion& motion) const;
    RootDelta motionRootDelta(const Motion& motion, double from, double to, bool loop) const;
    static void sampleClip(const AnimationClip& clip, double time, bool loop, HumanBoneMask mask, const Pose& under,
                           Pose& out);
    void sampleMotion(const Motion& motion, double time, bool loop, HumanBoneMask mask, const Pose& under, Pose& out) const;
    void samplePlaying(int layer, const Playing& p, HumanBoneMask mask, const Pose& under, Pose& out) const;
    void samplePose();
    void moveRoot(const RootDelta& root);
    template <class Call> void callComponents(std::uint32_t hookBit, const char* hookName, Call call);
    void runIkPass(int layer);
    void solveIk();

    AnimatorSystem* system_ = nullptr;
    int systemSlot_ = -1;
    const AnimatorController* boundController_ = nullptr;
    const Avatar* boundAvatar_ = nullptr;
    bool started_ = false;     // the default states' enter hooks have run
    bool evaluating_ = false;  // inside evaluate: rebinding waits for the next step
    std::vector<ParameterValue> values_;
    std::vector<LayerRuntime> layers_;
    std::vector<std::unique_ptr<StateHook>> stateHooks_;  // per state of the controller, in its hook order
    std::array<Ref<Transform>, humanBoneCount> bones_;
    Pose restPose_;
    Pose pose_;
    Vec3 deltaPosition_{0, 0, 0};
    Quat deltaRotation_{1, 0, 0, 0};
    bool ikPass_ = false;
    ik::LookAt lookAt_;
    std::array<IkGoal, avatarIKGoalCount> ikGoals_;
    mutable std::vector<std::uint32_t> warned_;
};

}  // namespace engine
