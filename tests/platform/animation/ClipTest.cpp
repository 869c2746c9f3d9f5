/*
 * Pins how a clip described in JSON is sampled and how faulty descriptions are refused. Texts go
 * through AnimationClip::parse, and the resulting clip is then asked for bone rotations at given
 * times or for the root movement between two times. The keys turn about one axis or move along one
 * line, so expected values can be worked out by hand. The last test feeds parse broken texts and
 * matches the error messages.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"

using namespace engine;
using json = nlohmann::json;

namespace {

std::shared_ptr<AnimationClip> clipFrom(const char* text) { return AnimationClip::parse(json::parse(text), "test", "test.json"); }

// Folds the pitch into a signed range so that small backward turns compare as negative numbers:
// 340 becomes -20, while 180 stays 180.
float pitchOf(const Quat& q) {
    float x = math::eulerAngles(q).x;
    return x > 180 ? x - 360 : x;
}

// The times 0 and 2 lie inside the clip but outside its keys, so they must return the nearest key.
// Between keys the fraction counts from the earlier one: at 1.25 it is (1.25 - 0.5) / 1 = 0.75,
// giving 10 + 0.75 * 40 = 40.
TEST(AnimationClip, LinearSamplingSlerpsBetweenKeysAndHoldsTheEnds) {
    auto clip = clipFrom(R"({"length": 2, "bones": {"Spine": {"times": [0.5, 1.5], "rotations": [[10, 0, 0], [50, 0, 0]]}}})");
    EXPECT_TRUE(clip->animates(HumanBone::Spine));
    EXPECT_FALSE(clip->animates(HumanBone::Head));
    EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, 0)), 10, 1e-3);
    EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, 1)), 30, 1e-3);
    EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, 1.25f)), 40, 1e-3);
    EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, 2)), 50, 1e-3);
}

TEST(AnimationClip, SmoothSamplingPassesThroughKeysWithoutOvershoot) {
    auto clip = clipFrom(R"({"length": 3, "interpolation": "smooth",
        "bones": {"Spine": {"times": [0, 1, 2, 3], "rotations": [[0, 0, 0], [10, 0, 0], [60, 0, 0], [70, 0, 0]]}}})");
    const float keys[] = {0, 10, 60, 70};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, float(k))), keys[k], 1e-3) << k;
    // Starts below the first key's 0 so that the first comparison holds.
    float previous = -1;
    for (float t = 0; t <= 3; t += 0.05f) {
        const float p = pitchOf(clip->sampleRotation(HumanBone::Spine, t));
        EXPECT_GE(p, previous - 1e-3) << "rising data stays rising at " << t;
        previous = p;
    }
    // Catmull-Rom bends the middle segment away from the straight line.
    EXPECT_GT(std::abs(pitchOf(clip->sampleRotation(HumanBone::Spine, 1.25f)) - 22.5f), 1.0f);
}

// The first and last keys agree, so the loop closes, and 0.02 and 0.98 lie equally far from the
// seam.
TEST(AnimationClip, SmoothLoopIsContinuousAcrossTheSeam) {
    auto clip = clipFrom(R"({"length": 1, "loop": true, "interpolation": "smooth",
        "bones": {"Spine": {"times": [0, 0.25, 0.5, 0.75, 1], "rotations": [[0,0,0], [20,0,0], [0,0,0], [-20,0,0], [0,0,0]]}}})");
    // Just before the end and just after the start mirror each other, as on a sine.
    EXPECT_NEAR(pitchOf(clip->sampleRotation(HumanBone::Spine, 0.02f)), -pitchOf(clip->sampleRotation(HumanBone::Spine, 0.98f)), 0.05);
    // Rules out a curve that flattens at the seam, which the mirror check alone would accept. At
    // 0.02 the segment fraction is 0.08: a zero slope at the seam gives about 0.36 degrees, a
    // slope taken from the neighbours across it about 1.7.
    EXPECT_GT(pitchOf(clip->sampleRotation(HumanBone::Spine, 0.02f)), 0.5f);
}

TEST(AnimationClip, RootDeltaWrapsWholeCyclesAndRunsBackward) {
    auto clip = clipFrom(R"({"length": 1, "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 2]]}})");
    struct Case {
        double from, to;
        bool loop;
        float z;
    } cases[] = {
        {0.25, 0.75, true, 1}, {0.75, 2.25, true, 3}, {0.9, 1.1, true, 0.4},
        {1.1, 0.9, true, -0.4}, {0.5, 3.0, false, 1}, {-1, 0.25, false, 0.5},
    };
    for (auto& c : cases) {
        const RootDelta d = clip->rootDelta(c.from, c.to, c.loop);
        EXPECT_NEAR(d.position.z, c.z, 1e-4) << c.from << " to " << c.to;
        EXPECT_NEAR(d.position.x, 0, 1e-5);
    }
}

TEST(AnimationClip, RootDeltaFollowsTheTurningHeading) {
    // One cycle walks 1 m along the heading it started with and turns 90 degrees to the right.
    auto clip = clipFrom(R"({"length": 1, "root": {"times": [0, 1], "positions": [[0, 0, 0], [0, 0, 1]], "yaw": [0, 90]}})");
    // The end time falls exactly on the cycle boundary and must count as one full cycle, not wrap
    // round to no movement.
    const RootDelta one = clip->rootDelta(0, 1, true);
    EXPECT_NEAR(one.yaw, 90, 1e-4);
    const RootDelta two = clip->rootDelta(0, 2, true);
    EXPECT_NEAR(two.position.x, 1, 1e-4);  // the second metre goes along +X
    EXPECT_NEAR(two.position.z, 1, 1e-4);
    EXPECT_NEAR(two.yaw, 180, 1e-4);
    // Undoing a step that turned must also rotate its offset back; merely negating position and
    // yaw would leave a remainder here.
    const RootDelta back = one.then(one.inverse());
    EXPECT_NEAR(glm::length(back.position), 0, 1e-5);
    EXPECT_NEAR(back.yaw, 0, 1e-5);
}

TEST(AnimationClip, BadClipsNameTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"bones": {}})", "length: must be a number of seconds above 0"},
        {R"({"length": 1, "bones": {"Tail": {"times": [0], "rotations": [[0,0,0]]}}})", "bone 'Tail': is not a human bone"},
        {R"({"length": 1, "bones": {"Head": {"times": [0.5, 0.2], "rotations": [[0,0,0],[0,0,0]]}}})", "bone 'Head': key times must rise"},
        {R"({"length": 1, "bones": {"Head": {"times": [0, 2], "rotations": [[0,0,0],[0,0,0]]}}})", "bone 'Head': key times must rise within [0, length]"},
        {R"({"length": 1, "bones": {"Head": {"times": [0, 1], "rotations": [[0,0,0]]}}})", "bone 'Head': needs \"rotations\""},
        {R"({"length": 1, "bones": {"Head": {"times": [0], "rotations": [[0,"a",0]]}}})", "entries must be [x, y, z] numbers"},
        {R"({"length": 1, "interpolation": "cubic"})", "interpolation: must be \"linear\" or \"smooth\""},
        {R"({"length": 1, "root": {"times": [0, 1], "positions": [[0,0,0],[0,0,1]], "yaw": [0]}})", "root: \"yaw\" needs one angle"},
    };
    for (auto& c : cases) {
        // Only std::runtime_error is caught. An exception of the JSON library's own types would
        // escape and fail the test, so the entry holding "a" has to be reported by the clip's own
        // check.
        try {
            AnimationClip::parse(json::parse(c.text), "bad", "clips/bad.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("clips/bad.json:"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

}  // namespace
