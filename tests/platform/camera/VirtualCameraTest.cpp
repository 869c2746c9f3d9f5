/*
 * Checks where virtual cameras place themselves and how they turn. Each test builds its own scene,
 * sets fields on a camera, steps whole frames and only then reads the result, since poses are
 * worked out during a frame. The plain virtual camera is read through its own pose, the free-look
 * one mostly through the main camera's transform. Frames last 1/60 s, so 6 frames are 0.1 s, and
 * the expected angles and distances follow from that.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraRig.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"

using namespace test;

namespace {

// The same offset is read in two ways. The hero is yawed 90 degrees, so in its own space 4 back
// means 4 towards -X: (5, 0, 5) becomes (1, 2, 5).
TEST(VirtualCamera, OffsetInTargetSpaceOrWorldAndLookAt) {
    CameraRig r;
    r.hero.setPositionAndRotation({5, 0, 5}, math::euler(0, 90, 0));
    VirtualCamera& v = r.fixedCamera("V", {0, 0, 0});
    v.follow = &r.hero;
    v.followOffset = {0, 2, -4};
    r.e.frames(1);
    // Locked to the target: behind it is -X once it faces +X; turned like the target without a look-at.
    expectNear(v.pose().position, {1, 2, 5});
    EXPECT_LT(angleBetween(v.pose().rotation, r.hero.rotation()), 0.01f);
    // In world space the offset is added unturned: (5, 0, 5) + (0, 2, -4) = (5, 2, 1). From there
    // the hero lies along (0, -2, 4), which the look-at has to produce.
    v.bindingMode = VirtualCamera::BindingMode::WorldSpace;
    v.lookAt = &r.hero;
    r.e.frames(1);
    expectNear(v.pose().position, {5, 2, 1});
    expectNear(v.pose().rotation * math::forward, glm::normalize(Vec3{0, -2, 4}));
}

TEST(VirtualCamera, WithoutFollowItStaysWhereItIs) {
    CameraRig r;
    VirtualCamera& v = r.fixedCamera("V", {3, 4, 5});
    // With neither follow nor look-at the object's own transform is the pose; half a turn of yaw
    // takes +Z to -Z.
    v.transform().setEulerAngles({0, 180, 0});
    r.e.frames(1);
    expectNear(v.pose().position, {3, 4, 5});
    expectNear(v.pose().rotation * math::forward, {0, 0, -1});
}

TEST(VirtualCamera, DampingTrailsTheTargetAndSnapsWhenEnabled) {
    CameraRig r;
    VirtualCamera& v = r.fixedCamera("V", {0, 0, 0});
    v.follow = &r.hero;
    v.bindingMode = VirtualCamera::BindingMode::WorldSpace;
    v.followOffset = {0, 0, 0};
    v.damping = 0.5f;
    // This frame gives the camera a settled pose at the hero. Without it the jump below would fall
    // on the first frame, where there is nothing to trail from.
    r.e.frames(1);
    expectNear(v.pose().position, {0, 0, 0});
    r.hero.setPosition({10, 0, 0});
    r.e.frames(1);
    const float x = v.pose().position.x;
    // One frame after a 10 metre jump the camera has started but covered less than a tenth of the
    // way. The bounds leave the exact damping curve open.
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 1.0f);
    // Five seconds, ten times the damping value, leave less than a millimetre to go.
    r.e.frames(300);
    EXPECT_NEAR(v.pose().position.x, 10, 1e-3f);
    r.hero.setPosition({-10, 0, 0});
    // Enabling again must forget the old pose. Otherwise the camera would glide the 20 metres from
    // x = 10 to x = -10 instead of being there after one frame.
    v.setEnabled(false);
    v.setEnabled(true);
    r.e.frames(1);
    expectNear(v.pose().position, {-10, 0, 0});
}

TEST(FreeLookCamera, OrbitsAtTheYawOfTheXAxisAndTheRigHeightOfTheYAxis) {
    struct Case {
        float x, y;
        Vec3 offset;  // from the hero
    };
    // Rigs: top 4.5 / 1.75, middle 2.5 / 3, bottom 0.4 / 1.3 (height / radius).
    const Case cases[] = {
        {0, 0.5f, {0, 2.5f, -3}},
        {90, 0.5f, {-3, 2.5f, 0}},
        {180, 1, {0, 4.5f, 1.75f}},
        {-90, 0, {1.3f, 0.4f, 0}},
        {0, 0.25f, {0, 1.45f, -2.15f}},
        {0, 0.75f, {0, 3.5f, -2.375f}},
    };
    // The offset is the radius against the yaw direction plus the rig height. At yaw 90 the camera
    // looks along +X and so sits at -X. Between rigs both values are blended: y = 0.25 is halfway
    // from bottom to middle, height (0.4 + 2.5) / 2 = 1.45 and radius (1.3 + 3) / 2 = 2.15.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y);
        CameraRig r;
        r.hero.setPosition({1, 2, 3});
        FreeLookCamera& f = r.freeLook();
        f.xAxis.value = c.x;
        f.yAxis.value = c.y;
        r.e.frames(1);
        expectNear(r.main.transform().position(), r.hero.position() + c.offset);
        // It looks at the hero, so its yaw equals the X axis value.
        expectNear(r.main.transform().forward(), glm::normalize(-c.offset));
    }
}

TEST(FreeLookCamera, AxesMoveByInputTimesSpeedAndWrapOrClamp) {
    CameraRig r;
    FreeLookCamera& f = r.freeLook();
    f.xAxis.maxSpeed = 300;
    f.xAxis.inputAxisValue = 1;
    f.yAxis.maxSpeed = 2;
    f.yAxis.inputAxisValue = -0.5f;
    r.e.frames(6);  // 0.1 s
    // X turns 1 * 300 * 0.1 = 30 degrees. Y starts at 0.5 and loses 0.5 * 2 * 0.1 = 0.1.
    EXPECT_NEAR(f.xAxis.value, 30, 1e-3f);
    EXPECT_NEAR(f.yAxis.value, 0.4f, 1e-4f);
    r.e.frames(54);  // 1 s in all: x passed 180 and wrapped, y hit the bottom
    // 300 degrees in all read as 300 - 360 = -60, as X stays within half a turn either way. Y
    // would reach -0.5 and is held at 0.
    EXPECT_NEAR(f.xAxis.value, -60, 1e-2f);
    EXPECT_FLOAT_EQ(f.yAxis.value, 0);
    f.xAxis.invertInput = true;
    f.yAxis.inputAxisValue = 0;
    f.xAxis.value = -170;
    r.e.frames(6);
    // Inverted input turns the other way: -170 - 30 = -200, which wraps to 160.
    EXPECT_NEAR(f.xAxis.value, 160, 1e-2f);
    // Without input nothing moves.
    f.xAxis.inputAxisValue = 0;
    const Vec3 before = r.main.transform().position();
    r.e.frames(10);
    EXPECT_NEAR(f.xAxis.value, 160, 1e-2f);
    expectNear(r.main.transform().position(), before);
}

TEST(FreeLookCamera, NamedInputAxesAreReadFromTheTouchInput) {
    TestEngine e;
    addCameraSystem(e);
    auto& controls = e.addSystem<TouchInput>().addSource<VirtualControls>();
    auto& f = e.instantiateEmpty("FreeLook").addComponent<FreeLookCamera>();  // reads "Mouse X" and "Mouse Y"
    controls.setAxis(Axis::MouseX, 0.5f);
    controls.setAxis(Axis::MouseY, -1);
    e.frames(6);
    // The speeds are left at their defaults, 300 for X and 2 for Y, so a change of either default
    // shows up here.
    EXPECT_NEAR(f.xAxis.value, 0.5f * 300 * 0.1f, 1e-3f);
    EXPECT_NEAR(f.yAxis.value, 0.5f - 2 * 0.1f, 1e-4f);
    // Without a name the axis takes whatever value it is given.
    f.xAxis.inputAxisName.clear();
    f.xAxis.inputAxisValue = 0;
    // The control still holds 0.5, so X would move on if the cleared name were read.
    e.frames(6);
    EXPECT_NEAR(f.xAxis.value, 15, 1e-3f);
    // A name the touch input does not know reads nothing and is reported once.
    f.yAxis.inputAxisName = "Pitch";
    f.yAxis.inputAxisValue = 0;
    // Y kept moving during the last six frames and is now near 0.1. That is clear of the clamp at
    // 0, so a further move would show.
    const float y = f.yAxis.value;
    e.frames(3);
    EXPECT_FLOAT_EQ(f.yAxis.value, y);
    EXPECT_EQ(e.log().count("FreeLook: no input axis named 'Pitch'"), 1u);
}

TEST(FreeLookCamera, NoiseShakesTheAimDeterministicallyWithinItsGain) {
    // Two identical rigs: the shake is a function of time only.
    CameraRig a, b;
    FreeLookCamera& fa = a.freeLook();
    FreeLookCamera& fb = b.freeLook();
    a.e.frames(1);
    const Quat still = a.main.transform().rotation();
    const Vec3 stillPosition = a.main.transform().position();
    // All three rigs get the gain, so the blend between them has it too, wherever the Y axis
    // stands.
    for (FreeLookCamera* f : {&fa, &fb})
        for (int i = 0; i < 3; ++i) f->rig(i).noise.amplitudeGain = 1;
    // Brings the second engine to the same time as the first. Its first frame already has noise,
    // which must make no difference to later frames.
    b.e.frames(1);
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        a.e.frames(1);
        b.e.frames(1);
        EXPECT_EQ(a.main.transform().rotation(), b.main.transform().rotation());
        // Noise turns the camera but leaves its place on the orbit alone.
        expectNear(a.main.transform().position(), stillPosition);
        largest = std::max(largest, angleBetween(a.main.transform().rotation(), still));
    }
    // The lower bound shows that the noise acts at all, the upper one that a gain of 1 stays a
    // mild shake over two seconds.
    EXPECT_GT(largest, 0.3f);
    EXPECT_LT(largest, 3.0f);
    // Back to gain 0: the aim is exact again.
    for (int i = 0; i < 3; ++i) fa.rig(i).noise.amplitudeGain = 0;
    a.e.frames(1);
    EXPECT_LT(angleBetween(a.main.transform().rotation(), still), 1e-3f);
}

TEST(FreeLookCamera, NoiseGainFollowsTheRigsLikeTheOrbit) {
    CameraRig r;
    FreeLookCamera& f = r.freeLook();
    f.yAxis.value = 1;  // entirely on the top rig
    // A strong gain on a rig without weight. If it leaked into the blend, the aim would drift
    // between the two readings below.
    f.rig(FreeLookCamera::bottomRig).noise.amplitudeGain = 5;
    r.e.frames(1);
    const Quat still = r.main.transform().rotation();
    r.e.frames(30);
    EXPECT_LT(angleBetween(r.main.transform().rotation(), still), 1e-3f);
    f.rig(FreeLookCamera::topRig).noise.amplitudeGain = 1;
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        r.e.frames(1);
        largest = std::max(largest, angleBetween(r.main.transform().rotation(), still));
    }
    EXPECT_GT(largest, 0.1f);
}

}  // namespace

TEST(FreeLookCamera, AJoltShakesItAndDiesAwayAndTheShakeSettingStillsEverything) {
    CameraRig r;
    FreeLookCamera& f = r.freeLook();
    r.e.frames(1);
    const Quat still = r.main.transform().rotation();
    // Steps the engine and returns the largest angle away from the resting aim. It holds only
    // while the hero and the axes stay put, as any other turn would count as shake.
    auto largestOver = [&](int frames) {
        float largest = 0;
        for (int i = 0; i < frames; ++i) {
            r.e.frames(1);
            largest = std::max(largest, angleBetween(r.main.transform().rotation(), still));
        }
        return largest;
    };
    r.system.shake(1);
    EXPECT_GT(largestOver(20), 1.0f) << "a full jolt shakes by degrees";
    // Called only to let time pass; with the 20 frames before, 80 frames or 1.33 s have gone by
    // since the jolt.
    largestOver(60);
    EXPECT_EQ(r.system.jolt(), 0) << "gone after about a second";
    EXPECT_LT(angleBetween(r.main.transform().rotation(), still), 1e-3f);

    // Both sources of shake are set going after the switch is off, so each of them has to respect
    // it.
    r.system.setShakeEnabled(false);
    r.system.shake(1);
    for (int i = 0; i < 3; ++i) f.rig(i).noise.amplitudeGain = 1;
    EXPECT_LT(largestOver(30), 1e-3f) << "neither jolts nor the rigs' noise shake with shaking off";
}
