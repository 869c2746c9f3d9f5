// The shipped humanoid rig, clips and controllers played together.
#include <gtest/gtest.h>

#include <functional>

#include "AnimationTestSupport.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// Plays the HumanoidRig template in a GameEngine stepped frame by frame and checks how its
// controllers and clips move it. Each test sets Animator parameters or crossfades to a state,
// steps frames, then reads the current state by name or measures the transforms. The members
// initialise in order: the engine first, then the AnimatorSystem, then the rig, so the system is
// in place before the rig's Animator exists. Time is counted at 60 frames to the second, and
// framesUntil turns a transition into a frame count that tests hold under a bound.
struct ShippedRig : ::testing::Test {
    GameEngine e;
    AnimatorSystem& system = e.addSystem<AnimatorSystem>();
    SceneObject& rig = e.instantiate(*e.assets().get<Template>("HumanoidRig"));
    Animator& anim = *rig.getComponent<Animator>();

    void use(const char* controller) { anim.setController(e.assets().get<AnimatorController>(controller)); }
    bool in(const char* state, int layer = 0) { return anim.getCurrentStateInfo(layer).isName(state); }
    // Steps one frame at a time and leaves the engine on the frame where the state became current.
    // It returns 0 if the state is current already and gives up at 600, which is above every bound
    // used here, so a state that is not reached fails the check instead of hanging the test.
    int framesUntil(const char* state, int layer = 0) {
        int n = 0;
        while (!in(state, layer) && n < 600) e.frames(1), ++n;
        return n;
    }
    // Uses the straight line between start and end, not the path walked, so it equals the speed
    // only while the heading stays the same.
    float groundSpeed(float seconds) {
        const Vec3 start = rig.transform().position();
        e.frames(static_cast<int>(seconds * 60));
        return glm::length(rig.transform().position() - start) / seconds;
    }
};

TEST_F(ShippedRig, TheSpeedParameterWalksAndRunsTheHeroByRootMotion) {
    struct Case {
        float speed, low, high;
    } cases[] = {{0, 0, 0.01f}, {0.15f, 1.4f, 1.6f}, {1, 5, 6}, {0.5f, 2.5f, 4}};
    for (auto& c : cases) {
        anim.setFloat("Speed", c.speed);
        // The cases share one rig, so half a second passes for the change from the previous speed
        // to settle before measuring.
        e.frames(30);
        const float v = groundSpeed(2);
        EXPECT_GE(v, c.low) << "Speed " << c.speed;
        EXPECT_LE(v, c.high) << "Speed " << c.speed;
    }
    // The hero goes where it faces.
    anim.setFloat("Speed", 1);
    // Back to the origin, so that the position after the run is itself the distance covered.
    rig.transform().setPosition({0, 0, 0});
    // A yaw of -90 turns the rig's forward from +Z to -X. At the 5 to 6 units per second measured
    // above, one second must carry it past x = -4.5 with z still near 0.
    rig.transform().setRotation(math::euler(0, -90, 0));
    e.frames(60);
    EXPECT_LT(rig.transform().position().x, -4.5f);
    EXPECT_NEAR(rig.transform().position().z, 0, 0.01);
}

// A planted foot sweeps back under the hips as fast as the root moves forward, so it does not slide: at the
// foot's lowest point in a cycle its speed relative to the hips matches the clip's root speed.
TEST_F(ShippedRig, PlantedFeetKeepPaceWithTheRoot) {
    struct Case {
        const char* controller;
        const char* parameter;
        float value;
        const char* clip;
    } cases[] = {{"Hero", "Speed", 0.15f, "walk"}, {"Hero", "Speed", 1, "run"}, {"MeleeEnemy", nullptr, 0, "enemy_walk"}};
    // The rig stays in place here; the speed the feet are compared with is taken from the clip's
    // root motion instead.
    anim.applyRootMotion = false;
    for (auto& c : cases) {
        use(c.controller);
        if (c.parameter) anim.setFloat(c.parameter, c.value);
        const AnimationClip& clip = *e.assets().get<AnimationClip>(c.clip);
        // Forward travel of the root over one whole cycle, divided by the cycle's length in
        // seconds.
        const float rootSpeed = clip.rootDelta(0, 1, true).position.z / clip.length;
        Transform& foot = *anim.getBoneTransform(HumanBone::LeftFoot);
        Transform& hips = *anim.getBoneTransform(HumanBone::Hips);
        constexpr float step = 0.001f;
        std::vector<Vec3> path;  // the foot relative to the hips, one cycle
        for (float t = 0; t < clip.length; t += step) {
            // Evaluates the animator directly in steps of a millisecond, because whole frames
            // would be too coarse to find the foot's lowest point.
            anim.evaluate(step);
            path.push_back(foot.position() - hips.position());
        }
        std::size_t lowest = 0;
        for (std::size_t i = 0; i < path.size(); ++i)
            if (path[i].y < path[lowest].y) lowest = i;
        const std::size_t n = path.size();
        // The slope over ten steps centred on the lowest sample. The indices wrap because the
        // cycle repeats, and n is added before subtracting 5 so that the unsigned index cannot
        // drop below zero: with n = 1000 and lowest = 2 it compares samples 7 and 997.
        const float footVelocity = (path[(lowest + 5) % n].z - path[(lowest + n - 5) % n].z) / (10 * step);
        // A planted foot moves towards -Z relative to the hips, so its velocity is negated before
        // the ratio is taken.
        EXPECT_NEAR(-footVelocity / rootSpeed, 1, 0.1) << c.clip << ": foot " << -footVelocity << " m/s backward, root "
                                                        << rootSpeed << " m/s";
        // The ratio alone would also accept a clip in which root and foot both crawl.
        EXPECT_GT(rootSpeed, 1.0f) << c.clip;
    }
}

TEST_F(ShippedRig, HeroStatesAreReachedAndLeft) {
    using Step = std::function<void(Animator&)>;
    struct Case {
        const char* name;
        Step enter;
        const char* state;
        Step leave;  // null: the state ends by itself
    } cases[] = {
        {"jump", [](Animator& a) { a.setBool("Jump", true); }, "Jump", [](Animator& a) { a.setBool("Jump", false); }},
        {"fly", [](Animator& a) { a.setBool("Fly", true); }, "Fly", [](Animator& a) { a.setBool("Fly", false); }},
        {"action", [](Animator& a) { a.setBool("action", true); }, "Action", [](Animator& a) { a.setBool("action", false); }},
        {"first strike", [](Animator& a) { a.crossFade("AttackA", 0.25f); }, "AttackA", nullptr},
        {"second strike", [](Animator& a) { a.crossFade("AttackB", 0.25f); }, "AttackB", nullptr},
        {"third strike", [](Animator& a) { a.crossFade("AttackC", 0.25f); }, "AttackC", nullptr},
        {"hit", [](Animator& a) { a.crossFade("Staggered", 0.25f); }, "Staggered", nullptr},
    };
    for (auto& c : cases) {
        // Each case starts where the one before must have ended, so a case that did not return to
        // Locomotion stops the test here.
        ASSERT_TRUE(in("Locomotion")) << c.name;
        c.enter(anim);
        EXPECT_LT(framesUntil(c.state), 60) << c.name;
        if (c.leave) {
            e.frames(30);
            EXPECT_TRUE(in(c.state)) << c.name << " holds while its parameter does";
            c.leave(anim);
        }
        EXPECT_LT(framesUntil("Locomotion"), 120) << c.name;
    }
    // Die comes last because it is not left again: five seconds later it is still the current
    // state.
    anim.setTrigger("Die");
    EXPECT_LT(framesUntil("Die"), 10);
    e.frames(300);
    EXPECT_TRUE(in("Die"));
}

TEST_F(ShippedRig, TheHeroStandsStillDuringAnAction) {
    // Speed stays at its running value throughout, so it is the action that has to hold the hero
    // in place.
    anim.setFloat("Speed", 1);
    anim.setBool("action", true);
    e.frames(30);
    EXPECT_LT(groundSpeed(1), 0.01f);
}

TEST_F(ShippedRig, UpperBodyAimsBeamsAndShootsOverTheLegs) {
    const int upper = anim.getLayerIndex("UpperBody");
    ASSERT_EQ(upper, 1);
    anim.setFloat("Speed", 0.15f);
    anim.setBool("Aim", true);
    EXPECT_LT(framesUntil("Aim", upper), 30);
    // The state is current already; these frames give the arm time to settle into the pose.
    e.frames(20);
    // The arm holds the aim while the legs keep walking.
    Transform& arm = *anim.getBoneTransform(HumanBone::RightUpperArm);
    EXPECT_NEAR(signedEuler(arm).x, -90, 3);
    EXPECT_TRUE(in("Locomotion"));
    const Quat legBefore = anim.getBoneTransform(HumanBone::LeftUpperLeg)->localRotation();
    e.frames(10);
    // The inverse of the old rotation times the new one is the turn between them. More than one
    // degree in ten frames shows that the leg is still moving.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(legBefore) * anim.getBoneTransform(HumanBone::LeftUpperLeg)->localRotation())), 1);
    anim.setTrigger("Shoot");
    EXPECT_LT(framesUntil("Shoot", upper), 10);
    // Aim is still set, so the shot ends by itself and the layer falls back to Aim.
    EXPECT_LT(framesUntil("Aim", upper), 60);
    anim.setBool("Beam", true);
    EXPECT_LT(framesUntil("Beam", upper), 10);
    anim.setBool("Beam", false);
    anim.setBool("Aim", false);
    EXPECT_LT(framesUntil("Empty", upper), 30);
}

TEST_F(ShippedRig, MeleeEnemyWalksFightsPunchesStaggersAndDies) {
    use("MeleeEnemy");
    anim.setBool("fighting", true);
    EXPECT_LT(framesUntil("Fight"), 30);
    anim.setTrigger("Attack");
    EXPECT_LT(framesUntil("Punch"), 10);
    EXPECT_LT(framesUntil("Fight"), 60);
    anim.crossFade("Staggered", 0.25f);
    EXPECT_LT(framesUntil("Staggered"), 30);
    // Cleared while the enemy staggers, so the stagger has to lead to Walk and not back to Fight.
    anim.setBool("fighting", false);
    EXPECT_LT(framesUntil("Walk"), 60);
    // Both triggers are set before the same frame. Die must win, and the Attack set before it must
    // not pull the enemy out of Die in the two seconds that follow.
    anim.setTrigger("Attack");
    anim.setTrigger("Die");
    EXPECT_LT(framesUntil("Die"), 10);
    e.frames(120);
    EXPECT_TRUE(in("Die")) << "a dead enemy does not punch";
}

}  // namespace
