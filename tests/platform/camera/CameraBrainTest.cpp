#include <gtest/gtest.h>

#include "platform/camera/CameraRig.h"

using namespace test;

namespace {

using Style = CameraBlendDefinition::Style;

TEST(CameraBrain, LiveCameraIsHighestPriorityThenMostRecentlyEnabled) {
    CameraRig r;
    VirtualCamera& a = r.fixedCamera("A", {1, 0, 0}, 10);
    VirtualCamera& b = r.fixedCamera("B", {2, 0, 0}, 10);
    VirtualCamera& low = r.fixedCamera("Low", {3, 0, 0}, 5);
    EXPECT_EQ(r.system.liveCamera(), &b);  // a tie goes to the one enabled last
    a.setEnabled(false);
    a.setEnabled(true);
    EXPECT_EQ(r.system.liveCamera(), &a);
    low.priority = 11;  // raised while enabled: takes over at once
    EXPECT_EQ(r.system.liveCamera(), &low);
    low.object().setActive(false);
    EXPECT_EQ(r.system.liveCamera(), &a);
    a.setEnabled(false);
    b.object().setActive(false);
    EXPECT_EQ(r.system.liveCamera(), nullptr);
}

TEST(CameraBrain, FirstCameraIsShownAtOnceWithItsLens) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 2};
    VirtualCamera& a = r.fixedCamera("A", {1, 2, 3});
    a.lens.fieldOfView = 35;
    r.e.frames(1);
    EXPECT_EQ(r.brain.activeVirtualCamera(), &a);
    EXPECT_FALSE(r.brain.isBlending());
    expectNear(r.main.transform().position(), {1, 2, 3});
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 35);
    a.lens.fieldOfView = 65;  // the lens is read every frame
    r.e.frames(1);
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 65);
}

// A switch from a camera at x = 0 to one at x = 10, one second of blend, sampled after a number of frames.
struct BlendCase {
    Style style;
    int frames;
    float expectedX;
    bool stillBlending;
};

class BlendTiming : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendTiming, FollowsTheStyleCurveOverTheBlendTime) {
    const BlendCase c = GetParam();
    CameraRig r;
    r.brain.defaultBlend = {c.style, 1};
    r.fixedCamera("From", {0, 0, 0});
    r.fixedCamera("To", {10, 0, 0}, 5);
    r.e.frames(1);
    r.e.find("To")->getComponent<VirtualCamera>()->priority = 20;
    r.e.frames(c.frames);
    EXPECT_NEAR(r.main.transform().position().x, c.expectedX, 1e-3f);
    EXPECT_EQ(r.brain.isBlending(), c.stillBlending);
}

// Smooth step: 3t² − 2t³ (0.25 → 0.15625, 0.5 → 0.5, 0.75 → 0.84375).
INSTANTIATE_TEST_SUITE_P(Styles, BlendTiming,
                         ::testing::Values(BlendCase{Style::Cut, 1, 10, false},
                                           BlendCase{Style::EaseInOut, 15, 1.5625f, true},
                                           BlendCase{Style::EaseInOut, 30, 5, true},
                                           BlendCase{Style::EaseInOut, 45, 8.4375f, true},
                                           BlendCase{Style::EaseInOut, 61, 10, false}));

// From the hero's back (looking a little down) to a rooftop behind him (looking up): a plain slerp leans the
// horizon midway, the blend keeps it level and still turns the whole way. A rolled end blends its roll in.
TEST(CameraBlend, BetweenLevelViewsTheHorizonStaysLevel) {
    const Quat behindHero = math::lookRotation({0, -0.2f, 1});
    const Quat rooftop = math::lookRotation({0.4f, 0.9f, -1});
    const Quat rolled = glm::angleAxis(glm::radians(30.0f), math::forward);
    for (float w = 0; w <= 1.0f; w += 0.125f) {
        SCOPED_TRACE(w);
        const CameraPose pose = blendPoses({{}, behindHero}, {{}, rooftop}, w);
        EXPECT_NEAR((pose.rotation * math::right).y, 0, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::slerp(behindHero, rooftop, w) * math::forward, pose.rotation * math::forward), 1, 1e-5f)
            << "looks where the slerp looks";
    }
    EXPECT_NEAR(std::abs((blendPoses({{}, Quat(1, 0, 0, 0)}, {{}, rolled}, 0.5f).rotation * math::right).y),
                std::sin(glm::radians(15.0f)), 1e-3f);
}

TEST(CameraBrain, BlendRunsOnRealTimeWhenTheGameIsNearlyPaused) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 0.5f};
    r.fixedCamera("Play", {0, 0, 0});
    r.e.frames(1);
    r.e.time().timeScale = 0.001f;
    r.fixedCamera("Ui", {0, 5, 0}, 50);
    r.e.frames(31);
    EXPECT_FALSE(r.brain.isBlending());
    expectNear(r.main.transform().position(), {0, 5, 0});
}

TEST(CameraBrain, BlendEndsOnTheMovingTargetAndKeepsItsDefinition) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 0.5f};
    VirtualCamera& from = r.fixedCamera("From", {0, 0, 0});
    r.e.frames(1);
    from.lens.fieldOfView = 40;
    VirtualCamera& to = r.fixedCamera("To", {0, 0, 0});
    to.follow = &r.hero;
    to.followOffset = {0, 0, -4};
    to.lens.fieldOfView = 80;
    r.e.frames(1);
    r.brain.defaultBlend = {Style::Cut, 0};  // a change during the blend applies to the next switch only
    for (int i = 0; i < 31; ++i) {
        r.hero.translate({0.5f, 0, 0}, Space::World);
        r.e.frames(1);
        if (i == 15) {
            EXPECT_TRUE(r.brain.isBlending());
        }
    }
    EXPECT_FALSE(r.brain.isBlending());
    expectNear(r.main.transform().position(), r.hero.position() + Vec3{0, 0, -4});
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 80);
    // The next switch is a cut.
    from.priority = 30;
    r.e.frames(1);
    expectNear(r.main.transform().position(), {0, 0, 0});
}

TEST(CameraBrain, SwitchDuringABlendStartsFromWhereTheCameraIs) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 1};
    r.fixedCamera("A", {0, 0, 0});
    r.e.frames(1);
    r.fixedCamera("B", {10, 0, 0}, 20);
    r.e.frames(30);  // halfway: x = 5
    r.fixedCamera("C", {5, 10, 0}, 30);
    r.e.frames(1);
    const Vec3 p = r.main.transform().position();
    EXPECT_NEAR(p.x, 5, 1e-2f);  // no jump back towards A or on to B
    EXPECT_LT(p.y, 0.1f);
    r.e.frames(60);
    expectNear(r.main.transform().position(), {5, 10, 0});
}

TEST(CameraBrain, DisabledBrainLeavesTheCameraAlone) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 1};
    VirtualCamera& a = r.fixedCamera("A", {1, 0, 0});
    a.lens.fieldOfView = 30;
    r.e.frames(1);
    r.brain.setEnabled(false);
    r.main.transform().setPosition({7, 7, 7});
    r.camera.fieldOfView = 90;
    r.fixedCamera("B", {2, 0, 0}, 20);
    r.e.frames(5);
    expectNear(r.main.transform().position(), {7, 7, 7});
    EXPECT_FLOAT_EQ(r.camera.fieldOfView, 90);
    // Enabled again, it shows the live camera at once rather than blending from where others left the camera.
    r.brain.setEnabled(true);
    r.e.frames(1);
    expectNear(r.main.transform().position(), {2, 0, 0});
    EXPECT_FALSE(r.brain.isBlending());
}

TEST(CameraBrain, WithoutLiveCameraTheCameraStaysAndTheNextOneIsBlendedTo) {
    CameraRig r;
    r.brain.defaultBlend = {Style::EaseInOut, 1};
    VirtualCamera& a = r.fixedCamera("A", {4, 0, 0});
    r.e.frames(1);
    a.setEnabled(false);
    r.e.frames(3);
    expectNear(r.main.transform().position(), {4, 0, 0});
    EXPECT_EQ(r.brain.activeVirtualCamera(), nullptr);
    r.fixedCamera("B", {8, 0, 0});
    r.e.frames(30);
    EXPECT_NEAR(r.main.transform().position().x, 6, 1e-3f);
}

TEST(CameraBrain, DestroyedLiveCameraHandsOverToTheNext) {
    CameraRig r;
    r.brain.defaultBlend = {Style::Cut, 0};
    r.fixedCamera("A", {1, 0, 0});
    VirtualCamera& b = r.fixedCamera("B", {2, 0, 0}, 20);
    r.e.frames(1);
    r.e.destroy(b.object());
    r.e.frames(2);
    expectNear(r.main.transform().position(), {1, 0, 0});
}

TEST(CameraBrain, LoadsFromASceneFile) {
    TestEngine e;
    addCameraSystem(e);
    e.scenes().loadFileNow(dataDir() / "scenes" / "CameraRig.json");
    auto* brain = e.find("Main")->getComponent<CameraBrain>();
    EXPECT_EQ(brain->defaultBlend.style, Style::Cut);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.75f);
    auto* free = e.find("FreeLook")->getComponent<FreeLookCamera>();
    EXPECT_FLOAT_EQ(free->rig(FreeLookCamera::topRig).height, 6);
    EXPECT_FLOAT_EQ(free->rig(FreeLookCamera::bottomRig).noise.frequencyGain, 2);
    EXPECT_EQ(free->xAxis.inputAxisName, "Mouse X");
    auto* aim = e.find("Aim")->getComponent<VirtualCamera>();
    EXPECT_EQ(aim->bindingMode, VirtualCamera::BindingMode::WorldSpace);
    EXPECT_FALSE(aim->enabled());
    e.frames(1);
    // Free look at yaw 90, on the top rig: 6 up and 2 out on the -X side of the hero at (0, 0, 10).
    expectNear(e.find("Main")->transform().position(), {-2, 6, 10});
    EXPECT_FLOAT_EQ(Camera::main(e)->fieldOfView, 50);
}

}  // namespace
