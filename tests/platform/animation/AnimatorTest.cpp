/*
 * Tests the Animator with small controllers and avatars from the test assets, from parameters and
 * transitions through hooks, poses and root motion to the IK pass. Calls such as setFloat, play
 * and crossFade only leave a request or a value behind; the animation step of the next frame acts
 * on it, so the tests set something, run frames and then read states or bones. Times are counted
 * in frames of 1/60 s, often with one frame of tolerance. State hooks report to a static journal
 * that is cleared whenever an AnimationEngine is built.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "AnimationTestSupport.h"

using namespace test;
using ::testing::ElementsAre;

namespace {

// The members are built in this order for a reason: the engine registers the hook types and clears
// the journal, the rig needs the engine, and the Animator needs the rig. It starts without a
// controller, so a test calls use() before it expects any state.
struct AnimatorTest : ::testing::Test {
    AnimationEngine e;
    SceneObject& rig = makeSmallRig(e);
    Animator& anim = rig.addComponent<Animator>();

    void use(const char* controller) { anim.setController(e.assets().get<AnimatorController>(controller)); }
    void useAvatar(const char* avatar) { anim.setAvatar(e.assets().get<Avatar>(avatar)); }
    // During a transition the current state is still the one being left, so this turns true for
    // the target only when the fade has ended.
    bool in(const char* state, int layer = 0) { return anim.getCurrentStateInfo(layer).isName(state); }
    Transform& bone(const char* path) { return *rig.transform().find(path); }
    // Frames until the running transition of layer 0 ends.
    int framesInTransition() {
        // The limit of 1000 turns a transition that never ends into a wrong count instead of a
        // hang. The comma makes the step and the count one loop body.
        int n = 0;
        while (anim.isInTransition(0) && n < 1000) e.frames(1), ++n;
        return n;
    }
    // Frames until layer 0 plays `state`.
    int framesUntil(const char* state) {
        int n = 0;
        while (!in(state) && n < 1000) e.frames(1), ++n;
        return n;
    }
    std::vector<std::string>& journal() { return JournalHook::journal(); }
};

// ---- parameters ----

TEST_F(AnimatorTest, ParametersRoundTripByNameAndByHash) {
    // Worked out at compile time, so a change of the hash function stops the build here.
    static_assert(Animator::stringToHash("Speed") == 174817312, "parameter hashes are stable across builds");
    use("Conditions");
    anim.setFloat("F", 0.75f);
    EXPECT_EQ(anim.getFloat(Animator::stringToHash("F")), 0.75f);
    anim.setInteger(Animator::stringToHash("I"), -2);
    EXPECT_EQ(anim.getInteger("I"), -2);
    EXPECT_TRUE(anim.getBool("Held"));  // declared default
    anim.setBool("Held", false);
    EXPECT_FALSE(anim.getBool(Animator::stringToHash("Held")));
    EXPECT_TRUE(e.log().lines().empty());
}

TEST_F(AnimatorTest, DampedFloatMovesLikeSmoothDampWithoutOvershoot) {
    use("Conditions");
    const int f = Animator::stringToHash("F");
    float expected = 0, velocity = 0;
    for (int i = 0; i < 30; ++i) {
        anim.setFloat(f, 1, 0.1f, frame);
        // The velocity carries over from call to call. The animator must likewise remember it for
        // the parameter, since a damping that began from rest each time would drift away from this
        // reference.
        expected = math::smoothDamp(expected, 1, velocity, 0.1f, std::numeric_limits<float>::infinity(), frame);
        ASSERT_FLOAT_EQ(anim.getFloat(f), expected) << i;
        ASSERT_LE(anim.getFloat(f), 1.0f);
    }
    EXPECT_GT(anim.getFloat(f), 0.98f);  // about three damping times
    // A plain set lands at once and stops the damping's motion.
    anim.setFloat(f, 0);
    // The value is already at its target, so leftover velocity would push it off again. Exactly 0
    // shows that the plain set cleared it.
    anim.setFloat(f, 0, 0.1f, frame);
    EXPECT_EQ(anim.getFloat(f), 0);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsWarnOnceAndChangeNothing) {
    use("Conditions");
    anim.setFloat("Nope", 1);
    anim.setFloat("Nope", 2);
    EXPECT_EQ(anim.getFloat("Nope"), 0);
    // Two writes and one read of the unknown name share a single warning.
    EXPECT_EQ(e.log().count("controller 'Conditions' has no parameter 'Nope'"), 1u);
    anim.setBool("F", true);
    EXPECT_EQ(e.log().count("parameter 'F' of controller 'Conditions' is a float, not a bool"), 1u);
    anim.setTrigger(Animator::stringToHash("Ghost"));
    EXPECT_TRUE(e.log().contains("has no parameter with hash"));
    // A NaN would spread through every blend computed from it, so it is refused and the old value
    // stays.
    anim.setFloat("F", std::nanf(""));
    EXPECT_EQ(anim.getFloat("F"), 0);
    EXPECT_TRUE(e.log().contains("ignored a non-finite value for 'F'"));
    anim.crossFade("Nowhere", 0.1f);
    anim.play("Nowhere");
    // The crossFade and the play above ask for the same missing state and together give one
    // warning.
    EXPECT_EQ(e.log().count("has no state 'Nowhere'"), 1u);
    // A layer that does not exist yields an empty info with hash 0 rather than an error.
    EXPECT_EQ(anim.getCurrentStateInfo(5).nameHash, 0);
    EXPECT_TRUE(e.log().contains("there is no layer 5"));
    e.frames(2);
    EXPECT_TRUE(in("Start"));

    // Without a controller there are no parameters or states at all; the calls and the frame must
    // still go through.
    Animator& bare = e.instantiateEmpty("bare").addComponent<Animator>();
    bare.setBool("Anything", true);
    bare.play("Anywhere");
    e.frames(1);
    EXPECT_TRUE(e.log().contains("no controller, so no parameter 'Anything'"));
}

// ---- transitions ----

TEST_F(AnimatorTest, EveryConditionModeDecidesItsTransition) {
    struct Case {
        std::function<void(Animator&)> set;
        const char* state;
    } cases[] = {
        {[](Animator& a) { a.setFloat("F", 1.5f); }, "Greater"},
        {[](Animator& a) { a.setFloat("F", 1.0f); }, "Start"},  // not above the threshold
        {[](Animator& a) { a.setFloat("F", -2.0f); }, "Less"},
        {[](Animator& a) { a.setInteger("I", 3); }, "Equals"},
        {[](Animator& a) { a.setInteger("I", 11); }, "IntGreater"},
        {[](Animator& a) { a.setInteger("I", -2); }, "NotEqual"},
        {[](Animator& a) { a.setBool("B", true); }, "If"},
        {[](Animator& a) { a.setBool("Held", false); }, "IfNot"},
        {[](Animator& a) { a.setTrigger("T"); }, "Trigger"},
        {[](Animator& a) { a.setFloat("F", 0.25f); }, "Both"},   // every condition holds
        {[](Animator& a) { a.setFloat("F", 0.75f); }, "Start"},  // only one of two holds
        {[](Animator& a) {
             // Set and taken back before any step has run, so the transition never sees the
             // trigger.
             a.setTrigger("T");
             a.resetTrigger("T");
         },
         "Start"},
    };
    for (auto& c : cases) {
        // Each case gets a new Animator, because parameters and the state reached would otherwise
        // carry over into the next one.
        Animator& a = e.instantiateEmpty("case").addComponent<Animator>();
        a.setController(e.assets().get<AnimatorController>("Conditions"));
        c.set(a);
        // One frame is enough to arrive, so these transitions have no fade that would keep Start
        // as the current state.
        e.frames(1);
        EXPECT_TRUE(a.getCurrentStateInfo(0).isName(c.state)) << "expected " << c.state;
    }
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionItFires) {
    use("Machine");
    anim.setTrigger("Go");
    e.frames(1);
    EXPECT_TRUE(anim.isInTransition(0));
    EXPECT_TRUE(anim.getNextStateInfo(0).isName("Once"));
    EXPECT_TRUE(anim.getNextStateInfo(0).isTag("Action"));
    e.frames(120);  // Once plays, then returns to Idle; the trigger does not send it off again
    EXPECT_TRUE(in("Idle"));
    EXPECT_FALSE(anim.isInTransition(0));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheNormalisedTime) {
    use("Machine");
    anim.play("Once");  // a 1 s clip leaving at 0.5
    int frames = 0;
    while (!anim.isInTransition(0) && frames < 200) e.frames(1), ++frames;
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_NEAR(anim.getCurrentStateInfo(0).normalizedTime, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, LoopingExitTimeWithAConditionWaitsForTheNextCycle) {
    use("Machine");
    anim.play("Loop");  // a 2 s loop leaving at 0.5 of a cycle when Flag holds
    e.frames(90);       // 0.75 of the first cycle: the exit time has passed
    // The first exit point, at 0.5 of a cycle, went by without the flag. The next one is at 1.5
    // cycles, which is 3 s or frame 180, so 90 more frames are due. A transition that fired as
    // soon as the flag was set would leave at once.
    anim.setBool("Flag", true);
    int frames = 0;
    while (in("Loop") && frames < 400) e.frames(1), ++frames;
    EXPECT_NEAR(frames, 90, 1);  // at 1.5 cycles
}

TEST_F(AnimatorTest, TransitionDurationsAreNormalisedOrFixed) {
    use("Machine");
    anim.setTrigger("Go");
    // The frame that fires the transition, then 0.25 of Idle's 2 s cycle.
    EXPECT_NEAR(framesUntil("Once"), 31, 1);
    // Once has reached its exit time during the fade-in: the fixed 0.2 s fade back starts at once.
    EXPECT_TRUE(anim.getNextStateInfo(0).isName("Idle"));
    // 0.2 s make 12 frames, whatever the length of the state being left.
    EXPECT_NEAR(framesUntil("Idle"), 12, 1);
    // A requested cross-fade starts with the step that takes it.
    anim.crossFadeInFixedTime("Loop", 0.5f);
    EXPECT_NEAR(framesUntil("Loop"), 30, 1);
    // This length is a share of the current state's cycle: 0.5 of 2 s is 1 s, or 60 frames. The
    // same 0.5 given to crossFadeInFixedTime above meant seconds and took 30.
    anim.crossFade("Once", 0.5f);  // half of Loop's 2 s
    EXPECT_NEAR(framesUntil("Once"), 60, 1);
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButTheirTarget) {
    use("Machine");
    for (const char* from : {"Idle", "Once", "Loop"}) {
        anim.play(from);
        e.frames(1);
        ASSERT_TRUE(in(from));
        anim.setTrigger("Die");
        e.frames(1);
        EXPECT_TRUE(in("Dead")) << "from " << from;
    }
    journal().clear();
    anim.setTrigger("Die");
    e.frames(5);
    EXPECT_TRUE(in("Dead"));
    EXPECT_TRUE(journal().empty()) << "the dead state was entered again";
    // The trigger was used up there, so it does not linger to strike after the next play.
    anim.play("Idle");
    e.frames(2);
    EXPECT_TRUE(in("Idle"));
}

TEST_F(AnimatorTest, AnAnyStateTransitionMayRestartItsTarget) {
    use("Machine");
    anim.play("Once");
    e.frames(10);
    journal().clear();
    anim.setTrigger("Again");
    e.frames(1);
    EXPECT_TRUE(in("Once"));
    // One frame of this 1 s clip is about 0.017, so the clip has begun anew in this step. Without
    // a restart it would stand near 0.18 after 11 frames.
    EXPECT_LT(anim.getCurrentStateInfo(0).normalizedTime, 0.02f);
    // The new run is entered before the old one is left, even though both are the same state. A
    // hook that sets something on entering and undoes it on leaving ends up with it undone.
    EXPECT_THAT(journal(), ElementsAre("once.enter", "once.exit"));
}

TEST_F(AnimatorTest, CrossFadeAndPlayTakeEffectInTheNextStep) {
    use("Machine");
    e.frames(1);
    anim.crossFade("Loop", 0.5f);
    EXPECT_FALSE(anim.isInTransition(0));
    e.frames(1);
    EXPECT_TRUE(anim.isInTransition(0));
    EXPECT_TRUE(in("Idle"));
    EXPECT_TRUE(anim.getNextStateInfo(0).isName("Loop"));
    // Sent while the fade to Loop is running: play drops that fade and jumps without a blend.
    anim.play("Once", 0, 0.25f);
    e.frames(1);
    EXPECT_TRUE(in("Once"));
    EXPECT_FALSE(anim.isInTransition(0));
    const StateInfo info = anim.getCurrentStateInfo(0);
    // The step that takes the request also moves the clip on, so one frame is added to the
    // starting point of 0.25.
    EXPECT_NEAR(info.normalizedTime, 0.25f + frame, 1e-4);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
    // With no transition running there is no next state, which reads as hash 0.
    EXPECT_EQ(anim.getNextStateInfo(0).nameHash, 0);
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleStateTime) {
    use("Machine");
    anim.play("Loop");
    anim.setFloat("Mult", 2);
    e.frames(30);
    EXPECT_NEAR(anim.getCurrentStateInfo(0).normalizedTime, 0.5f, 1e-3);  // 0.5 s at twice the 2 s clip's pace
    // The reported length takes the speed parameter into account: the 2 s clip at double pace
    // lasts 1 s.
    EXPECT_FLOAT_EQ(anim.getCurrentStateInfo(0).length, 1.0f);
    // The two speeds multiply: 0.5 times 2 is normal pace, so the next 60 frames add 1 s of the 2
    // s clip and lead from 0.5 to 1.0.
    anim.speed = 0.5f;
    e.frames(60);
    EXPECT_NEAR(anim.getCurrentStateInfo(0).normalizedTime, 1.0f, 1e-3);
    anim.speed = 0;
    e.frames(10);
    EXPECT_NEAR(anim.getCurrentStateInfo(0).normalizedTime, 1.0f, 1e-3);
}

// ---- state hooks ----

TEST_F(AnimatorTest, EveryEnteredStateIsExitedOnce) {
    use("Machine");
    e.frames(1);
    anim.setTrigger("Go");
    e.frames(100);
    // The fade-in enters the next state; the fade-out's end exits the old one.
    EXPECT_THAT(journal(), ElementsAre("idle.enter", "once.enter", "idle.exit", "idle.enter", "once.exit"));
    // Once spends its whole visit fading, about 30 frames in and 12 out. A count above 30 shows
    // that update hooks run during fades too.
    EXPECT_GT(JournalHook::updates()["once"], 30);
    EXPECT_EQ(JournalHook::updates()["loop"], 0);
}

TEST_F(AnimatorTest, ACrossFadeDuringATransitionKeepsTheSideThatShowsMore) {
    use("Machine");
    e.frames(1);
    anim.setTrigger("Go");
    // The fade lasts 30 frames, so after 5 Idle still shows more. The new request therefore starts
    // from Idle and Once is dropped with its exit.
    e.frames(5);  // Idle to Once, a little way in
    journal().clear();
    anim.crossFade("Loop", 0.1f);
    e.frames(1);
    EXPECT_THAT(journal(), ElementsAre("once.exit", "loop.enter"));
    EXPECT_TRUE(in("Idle"));
    framesInTransition();
    // A full cycle of Loop is 2 s, or 120 frames. After 90 of them Once shows more, so this time
    // Loop is dropped and Once becomes the current state.
    anim.crossFade("Once", 1.0f);
    e.frames(90);  // well past half of the fade
    journal().clear();
    anim.crossFade("Idle", 0.1f);
    e.frames(1);
    EXPECT_THAT(journal(), ElementsAre("loop.exit", "idle.enter"));
    EXPECT_TRUE(in("Once"));
}

TEST_F(AnimatorTest, HooksReadTheirFieldsAndMayRequestTheNextState) {
    use("Hooks");
    e.frames(1);
    // ThrowingHook fails on entering A: logged, and the next hook and the frame go on.
    EXPECT_TRUE(e.log().contains("ThrowingHook.onStateEnter on rig (state 'A'): boom"));
    EXPECT_THAT(journal(), ElementsAre("a.enter"));
    anim.play("B");
    // The cross-fade asked for inside B's hook waits for the next step like a request from
    // outside, so a chain of such hooks advances one state per step.
    e.frames(1);
    EXPECT_TRUE(in("B"));  // B's FadingHook asked for C during this step
    e.frames(1);
    EXPECT_TRUE(in("C"));
    // Even a fade of no length enters the new state before it leaves the old one.
    EXPECT_THAT(journal(), ElementsAre("a.enter", "a.exit", "b.enter", "c.enter", "b.exit"));
}

// ---- poses ----

TEST_F(AnimatorTest, BlendTreeAndMaskedLayersPoseTheBones) {
    use("Layers");
    useAvatar("Small");
    Transform& arm = bone("Hips/Spine/Chest/Arm");
    Transform& chest = bone("Hips/Spine/Chest");
    struct Case {
        float blend, armPitch;
    } cases[] = {{0, 0}, {1, -90}, {0.5f, -45}, {-1, 0}, {3, -90}};
    // The motions sit at blend 0 and 1, and 0.5 gives the middle, -45. Values outside are held at
    // the nearer end: 3 gives -90 and not -270.
    for (auto& c : cases) {
        anim.setFloat("Blend", c.blend);
        e.frames(1);
        EXPECT_NEAR(signedEuler(arm).x, c.armPitch, 0.01) << "blend " << c.blend;
        // The upper layer turns the chest only: its mask leaves the arm to the base layer.
        EXPECT_NEAR(signedEuler(chest).y, 30, 0.01);
    }
    // Half the weight gives half of the layer's 30 degrees.
    anim.setLayerWeight(1, 0.5f);
    EXPECT_EQ(anim.getLayerWeight(1), 0.5f);
    e.frames(1);
    EXPECT_NEAR(signedEuler(chest).y, 15, 0.01);
    anim.setLayerWeight(anim.getLayerIndex("Upper"), 0);
    e.frames(1);
    EXPECT_NEAR(signedEuler(chest).y, 0, 0.01);
    EXPECT_EQ(anim.getLayerIndex("Legs"), -1);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesOfBothStates) {
    use("Layers");
    useAvatar("Small");
    anim.setFloat("Blend", 0);
    e.frames(1);
    anim.crossFadeInFixedTime("Pinned", 1.0f);
    e.frames(30);  // half-way into the fade from the lowered arm to the raised one
    // The arm travels 90 degrees in 60 frames, so the tolerance of 1.5 degrees is one frame of the
    // fade.
    EXPECT_NEAR(signedEuler(bone("Hips/Spine/Chest/Arm")).x, -45, 1.5);
}

TEST_F(AnimatorTest, SwappingTheAvatarDrivesTheNewBones) {
    use("Layers");
    useAvatar("Small");
    anim.setFloat("Blend", 1);
    e.frames(1);
    Transform& oldArm = bone("Hips/Spine/Chest/Arm");
    EXPECT_EQ(anim.getBoneTransform(HumanBone::LeftUpperArm), &oldArm);
    // Put back to no rotation by hand. If the old bone were still driven, the next frame would
    // turn it to -90 again.
    oldArm.setLocalRotation(Quat(1, 0, 0, 0));
    useAvatar("Other");
    // A bone that cannot be found is logged and stays null, and the others are driven all the
    // same.
    EXPECT_TRUE(e.log().contains("avatar 'Other' maps Head to 'Missing/Head', which is not there"));
    EXPECT_EQ(anim.getBoneTransform(HumanBone::LeftUpperArm), &bone("OtherArm"));
    EXPECT_EQ(anim.getBoneTransform(HumanBone::Head), nullptr);
    e.frames(1);
    EXPECT_NEAR(signedEuler(bone("OtherArm")).x, -90, 0.01);
    EXPECT_NEAR(signedEuler(oldArm).x, 0, 0.01);  // no longer driven
}

// ---- root motion ----

struct MoveTaker : Component {
    Ref<Animator> animator;
    Vec3 taken{0, 0, 0};
    int calls = 0;
    // Each call adds the motion of one step, so the sum is the distance the object would have
    // moved.
    void onAnimatorMove() override {
        ++calls;
        taken += animator->deltaPosition();
    }
};

TEST_F(AnimatorTest, RootSpeedOfABlendTreeFollowsTheWeights) {
    use("Layers");
    anim.applyRootMotion = true;
    struct Case {
        float blend, speed;
    } cases[] = {{0, 2}, {1, 4}, {0.5f, 3}, {0.25f, 2.5f}};
    // The motions run at 2 and 4 m/s and their speeds mix by weight: at 0.25 that is 2 * 0.75 + 4
    // * 0.25 = 2.5. Sixty frames are one second, so the distance equals the speed.
    for (auto& c : cases) {
        rig.transform().setPosition({0, 0, 0});
        anim.setFloat("Blend", c.blend);
        e.frames(60);
        EXPECT_NEAR(rig.transform().position().z, c.speed, 0.01) << "blend " << c.blend;
        EXPECT_NEAR(rig.transform().position().x, 0, 1e-4);
    }
}

TEST_F(AnimatorTest, RootMotionFollowsTheObjectsHeadingAndTurnsIt) {
    use("Layers");
    anim.applyRootMotion = true;
    rig.transform().setRotation(math::euler(0, 90, 0));
    anim.setFloat("Blend", 1);
    e.frames(30);
    EXPECT_NEAR(rig.transform().position().x, 2, 0.01);  // 4 m/s along the object's forward, +X
    EXPECT_NEAR(anim.deltaPosition().x, 4 * frame, 1e-4);
    anim.play("Spin");  // 1 m/s while turning 90 degrees a second
    e.frames(60);
    // The object started at 90 degrees and turned 90 more in one second. Each frame's share is 90
    // / 60 = 1.5 degrees.
    EXPECT_NEAR(rig.transform().eulerAngles().y, 180, 0.1);
    EXPECT_NEAR(glm::degrees(glm::angle(anim.deltaRotation())), 1.5f, 0.01);
}

TEST_F(AnimatorTest, RootMotionGoesToTheMoveHookOrTheTargetOrNowhere) {
    use("Layers");
    anim.setFloat("Blend", 1);
    // Off: reported, not applied.
    e.frames(10);
    EXPECT_EQ(rig.transform().position(), Vec3(0, 0, 0));
    EXPECT_NEAR(anim.deltaPosition().z, 4 * frame, 1e-4);
    // A target callback takes it instead of the transform.
    anim.applyRootMotion = true;
    Vec3 sent{0, 0, 0};
    anim.rootMotionTarget = [&](const Vec3& dp, const Quat&) { sent += dp; };
    // 15 frames at 4 m/s are 1 m. It arrives at the callback in full, and the transform stays
    // where it was.
    e.frames(15);
    EXPECT_NEAR(sent.z, 1, 0.01);
    EXPECT_EQ(rig.transform().position(), Vec3(0, 0, 0));
    // A component with onAnimatorMove takes over whatever applyRootMotion says.
    auto& taker = rig.addComponent<MoveTaker>();
    taker.animator.reset(&anim);
    e.frames(15);
    EXPECT_EQ(taker.calls, 15);
    EXPECT_NEAR(taker.taken.z, 1, 0.01);
    EXPECT_NEAR(sent.z, 1, 0.01);
    // Only an enabled component diverts the motion. Once it is off, the callback gets the next
    // metre and its sum goes from 1 to 2.
    taker.setEnabled(false);
    e.frames(15);
    EXPECT_NEAR(sent.z, 2, 0.01);
    // A state without root motion moves nothing.
    anim.play("Pinned");
    e.frames(2);
    EXPECT_EQ(anim.deltaPosition(), Vec3(0, 0, 0));
}

// ---- the animation phase of the frame ----

struct TriggerSetter : Component {
    Ref<Animator> animator;
    void update() override { animator->setBool("B", true); }
};

TEST_F(AnimatorTest, ParametersSetInUpdateActInTheSameFrame) {
    use("Conditions");
    rig.addComponent<TriggerSetter>().animator.reset(&anim);
    // Component updates run before the animation step of the same frame. In the other order the
    // state would still be Start after this one frame.
    e.frames(1);
    EXPECT_TRUE(in("If"));
}

TEST_F(AnimatorTest, DisabledAnimatorsAndInactiveObjectsDoNotAdvance) {
    use("Machine");
    e.frames(6);
    const float t = anim.getCurrentStateInfo(0).normalizedTime;
    anim.setEnabled(false);
    e.frames(6);
    EXPECT_EQ(anim.getCurrentStateInfo(0).normalizedTime, t);
    anim.setEnabled(true);
    rig.setActive(false);
    e.frames(6);
    EXPECT_EQ(anim.getCurrentStateInfo(0).normalizedTime, t);
    rig.setActive(true);
    e.frames(6);
    EXPECT_GT(anim.getCurrentStateInfo(0).normalizedTime, t);
    // Switching the component and its object off and on must not leave the animator registered
    // twice, or it would advance twice a frame.
    EXPECT_EQ(e.system.animatorCount(), 1u);
}

TEST(AnimatorSystem, TakesTheAnimatorsEnabledBeforeIt) {
    // A plain TestEngine is used because AnimationEngine would add the system at once, so the hook
    // types have to be registered by hand before the controller is loaded.
    registerAnimationTestHooks();
    TestEngine e;
    Animator& anim = e.instantiateEmpty("early").addComponent<Animator>();
    anim.setController(e.assets().get<AnimatorController>("Machine"));
    e.frames(3);
    // Without the system nothing advances an animator, even an enabled one.
    EXPECT_EQ(anim.getCurrentStateInfo(0).normalizedTime, 0);
    auto& system = e.addSystem<AnimatorSystem>(e);
    EXPECT_EQ(system.animatorCount(), 1u);
    e.frames(3);
    EXPECT_GT(anim.getCurrentStateInfo(0).normalizedTime, 0);
}

// ---- the IK pass ----

// Runs `during` in every IK pass.
struct IkUser : Component {
    std::function<void(int layer)> during;
    int passes = 0;
    void onAnimatorIK(int layer) override {
        ++passes;
        if (during) during(layer);
    }
};

struct IkTest : AnimatorTest {
    // Sits on the same object as the Animator, whose IK pass calls it.
    IkUser& user = rig.addComponent<IkUser>();
    IkTest() {
        use("Looker");
        useAvatar("Small");
    }
    Transform& head() { return *anim.getBoneTransform(HumanBone::Head); }
};

TEST_F(IkTest, LookAtTurnsTheHeadTowardThePoint) {
    // The rig's heights add up to 1 + 0.1 + 0.3 + 0.3 = 1.7, so the first vector is the head's
    // place and the second the offset of the target from it.
    const Vec3 target = Vec3(0, 1.7f, 0) + Vec3(3, 1, 2);
    user.during = [&](int) {
        // The second weight is the body's, the third the head's and the last one the clamp.
        anim.setLookAtWeight(1, 0, 1, 0, 0);
        anim.setLookAtPosition(target);
    };
    e.frames(1);
    EXPECT_LT(math::angle(head().forward(), target - head().position()), 0.5f);
    // Weights last for one pass only: without new calls the pose goes back to the animation's.
    user.during = nullptr;
    e.frames(1);
    EXPECT_LT(math::angle(head().forward(), math::forward), 0.01f);
}

TEST_F(IkTest, LookAtHonoursClampAndBodyWeights) {
    // A point straight behind asks for a turn of 180 degrees, of which clamp 0.5 lets 90 through.
    const Vec3 behind = head().position() + Vec3(0, 0, -5);
    user.during = [&](int) {
        anim.setLookAtWeight(1, 0, 1, 0, 0.5f);
        anim.setLookAtPosition(behind);
    };
    e.frames(1);
    EXPECT_NEAR(math::angle(head().forward(), math::forward), 90, 0.5);  // half the range at clamp 0.5

    const Vec3 aside = head().position() + Vec3(5, 0, 0);
    user.during = [&](int) {
        anim.setLookAtWeight(1, 1, 0, 0, 0);
        anim.setLookAtPosition(aside);
    };
    e.frames(1);
    // The body alone turns half way; the head rides along.
    EXPECT_NEAR(math::angle(head().forward(), math::forward), 45, 1.0);
    EXPECT_NEAR(math::angle(anim.getBoneTransform(HumanBone::Chest)->forward(), math::forward), 45, 1.0);
}

TEST_F(IkTest, TwoBoneIkPutsTheHandOnReachableTargets) {
    Transform& hand = *anim.getBoneTransform(HumanBone::LeftHand);
    Transform& shoulder = *anim.getBoneTransform(HumanBone::LeftUpperArm);
    // The offsets are between 0.37 and 0.44 m long, within the arm's reach of 0.6 m. The last case
    // repeats the first at half weight.
    struct Case {
        Vec3 offset;  // from the shoulder
        float weight;
    } cases[] = {{{0, -0.2f, 0.35f}, 1}, {{-0.3f, 0.1f, 0.2f}, 1}, {{0.1f, 0.3f, 0.3f}, 1}, {{0, -0.2f, 0.35f}, 0.5f}};
    for (auto& c : cases) {
        e.frames(1);  // the animation's pose first
        // Measured after a frame without the IK callback, so this is the animation's own hand
        // position. With weight 0.5 the hand must end half way from here to the target.
        const Vec3 start = hand.position();
        const Vec3 target = shoulder.position() + c.offset;
        user.during = [&](int) {
            anim.setIKPositionWeight(AvatarIKGoal::LeftHand, c.weight);
            anim.setIKPosition(AvatarIKGoal::LeftHand, target);
        };
        e.frames(1);
        // The callback refers to locals of this round, so it has to be gone before the round ends.
        user.during = nullptr;
        const Vec3 wanted = glm::mix(start, target, c.weight);
        EXPECT_LT(glm::length(hand.position() - wanted), 0.002f) << c.offset.x << " " << c.offset.y << " " << c.offset.z;
        // The bones keep their lengths, and a straight arm bends at the elbow the natural way: backward.
        const Vec3 elbow = anim.getBoneTransform(HumanBone::LeftLowerArm)->position();
        EXPECT_NEAR(glm::length(hand.position() - elbow), 0.3f, 1e-4);
        const Vec3 line = glm::normalize(hand.position() - shoulder.position());
        // Taking away the part along the shoulder-to-hand line leaves the direction in which the
        // elbow sticks out. A negative z means backward.
        const Vec3 offset = elbow - shoulder.position() - line * glm::dot(elbow - shoulder.position(), line);
        if (c.offset.y < 0) {
            EXPECT_LT(offset.z, -0.01f) << "elbow bent forward";
        }
    }
    // Out of reach: the arm stretches straight toward the target.
    const Vec3 far = shoulder.position() + Vec3(0, 0, 2);
    user.during = [&](int) {
        anim.setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
        anim.setIKPosition(AvatarIKGoal::LeftHand, far);
    };
    e.frames(1);
    // Both arm bones are 0.3 m long, so a straight arm measures 0.6 m although the target is 2 m
    // away.
    EXPECT_NEAR(glm::length(hand.position() - shoulder.position()), 0.6f, 0.002f);
    EXPECT_LT(math::angle(hand.position() - shoulder.position(), far - shoulder.position()), 0.5f);
}

TEST_F(IkTest, BoneRotationsAndGoalRotationsApplyInThePass) {
    const Quat twist = math::euler(0, 28, 0);
    const Quat palm = math::euler(0, 0, 90);
    user.during = [&](int layer) {
        EXPECT_EQ(layer, 0);
        anim.setBoneLocalRotation(HumanBone::Spine, twist);
        anim.setIKRotationWeight(AvatarIKGoal::LeftHand, 1);
        anim.setIKRotation(AvatarIKGoal::LeftHand, palm);
    };
    e.frames(1);
    EXPECT_EQ(user.passes, 1);
    // The spine is compared in local space and the hand in world space. The hand hangs below the
    // twisted spine and must still match the palm rotation, so the goal has to take the spine's
    // turn into account.
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(twist) * anim.getBoneTransform(HumanBone::Spine)->localRotation())), 0.01f);
    EXPECT_LT(glm::degrees(glm::angle(glm::inverse(palm) * anim.getBoneTransform(HumanBone::LeftHand)->rotation())), 0.05f);
    // Outside the pass the same calls are refused.
    anim.setBoneLocalRotation(HumanBone::Head, twist);
    anim.setLookAtWeight(1);
    EXPECT_TRUE(e.log().contains("setBoneLocalRotation is honoured only during onAnimatorIK"));
    EXPECT_TRUE(e.log().contains("setLookAtWeight is honoured only during onAnimatorIK"));
    // Head and spine still face the same way, so the refused twist of 28 degrees did not reach the
    // head.
    EXPECT_LT(math::angle(head().forward(), anim.getBoneTransform(HumanBone::Spine)->forward()), 0.01f);
}

}  // namespace
