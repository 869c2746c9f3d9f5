#pragma once
// Stand-in state hooks and a small rig for the animation tests.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "support/Probe.h"

namespace test {

// Writes "<label>.enter" and "<label>.exit" to one journal and counts updates per label.
struct JournalHook : StateHook {
    std::string label;
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    static std::map<std::string, int>& updates() {
        static std::map<std::string, int> u;
        return u;
    }
    void onStateEnter(Animator&, const StateInfo&, int) override { journal().push_back(label + ".enter"); }
    void onStateUpdate(Animator&, const StateInfo&, int) override { ++updates()[label]; }
    void onStateExit(Animator&, const StateInfo&, int) override { journal().push_back(label + ".exit"); }
    static void describe(TypeBuilder<JournalHook>& t) { t.field("label", &JournalHook::label); }
};

struct ThrowingHook : StateHook {
    void onStateEnter(Animator&, const StateInfo&, int) override { throw std::runtime_error("boom"); }
};

// Cross-fades to `target` when its state is entered.
struct FadingHook : StateHook {
    std::string target;
    void onStateEnter(Animator& a, const StateInfo&, int) override { a.crossFade(target, 0); }
    static void describe(TypeBuilder<FadingHook>& t) { t.field("target", &FadingHook::target); }
};

inline void registerAnimationTestHooks() {
    registerTestTypes();
    StateHookTypes::global().add<JournalHook>("JournalHook");
    StateHookTypes::global().add<ThrowingHook>("ThrowingHook");
    StateHookTypes::global().add<FadingHook>("FadingHook");
    JournalHook::journal().clear();
    JournalHook::updates().clear();
}

// An engine over tests/data with the animator system and the stand-in hooks.
struct AnimationEngine : TestEngine {
    AnimationEngine() { registerAnimationTestHooks(); }
    AnimatorSystem& system = addSystem<AnimatorSystem>();
};

// Hips/Spine/Chest/{Head, Arm/Fore/Hand} plus a spare arm "OtherArm", in the shape the Small avatar maps.
inline SceneObject& makeSmallRig(Engine& e, const std::string& name = "rig") {
    SceneObject& root = e.instantiateEmpty(name);
    auto child = [&](Transform& parent, const char* n, Vec3 position) -> Transform& {
        Transform& t = e.instantiateEmpty(n, &parent).transform();
        t.setLocalPosition(position);
        return t;
    };
    Transform& hips = child(root.transform(), "Hips", {0, 1, 0});
    Transform& spine = child(hips, "Spine", {0, 0.1f, 0});
    Transform& chest = child(spine, "Chest", {0, 0.3f, 0});
    child(chest, "Head", {0, 0.3f, 0});
    Transform& arm = child(chest, "Arm", {-0.2f, 0.2f, 0});
    Transform& fore = child(arm, "Fore", {0, -0.3f, 0});
    child(fore, "Hand", {0, -0.3f, 0});
    child(root.transform(), "OtherArm", {0.5f, 1, 0});
    return root;
}

// The local rotation of `bone` as Euler degrees in (-180, 180].
inline Vec3 signedEuler(const Transform& bone) {
    Vec3 e = bone.localEulerAngles();
    for (int i = 0; i < 3; ++i)
        if (e[i] > 180) e[i] -= 360;
    return e;
}

}  // namespace test
