/*
 * Drives a CameraManager through its public switches and checks what happens to the cameras it
 * refers to. Most tests load one scene through the CameraStates struct, call Init, flip a switch
 * and read back enabled flags, the brain's default blend or the main camera's pose. Flags change
 * inside the call itself, while whatever the brain or the look axes compute shows only after
 * frames have run, so those checks follow e.frames. The last test uses a manager built in code to
 * cover references that were never set.
 */
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "platform/camera/CameraRig.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/CarCamera.h"

using namespace test;
using game::CameraManager;
using Style = CameraBlendDefinition::Style;

namespace {

// The camera objects of a gameplay scene, with the main camera riding on the car camera's rig.
struct CameraStates {
    // Members are initialised in declaration order: the engine, the camera system and the input
    // source exist before load() brings in the scene, and the references further down are taken
    // from a manager that is already there. Reordering these lines would bind them through an
    // uninitialised reference.
    TestEngine e;
    CameraSystem& cameras = addCameraSystem(e);
    VirtualControls& controls = e.addSystem<TouchInput>().addSource<VirtualControls>();
    CameraManager& manager = load();
    CameraBrain& brain = *manager.Brain;
    FreeLookCamera& freeLook = *manager.FreeLook;
    VirtualCamera& lockOn = *manager.lockOnCamera;
    VirtualCamera& aim = *manager.aimCamera;
    Transform& mainCamera = brain.transform();

    // The scene must hold an object named Managers that carries a CameraManager, since both
    // lookups are dereferenced directly.
    CameraManager& load() {
        e.scenes().loadFileNow(dataDir() / "scenes" / "CameraStates.json");
        return *e.find("Managers")->getComponent<CameraManager>();
    }
};

TEST(CameraManager, InitEasesBlendsKeepingTheirTimeAndTakesTheLookAxesOverFromTheInput) {
    CameraStates s;
    s.manager.Init();
    // The 1.5 seconds come from the scene: Init changes the style and leaves the duration alone.
    EXPECT_EQ(s.brain.defaultBlend.style, Style::EaseInOut);
    EXPECT_FLOAT_EQ(s.brain.defaultBlend.time, 1.5f);
    EXPECT_EQ(s.freeLook.xAxis.inputAxisName, "");
    EXPECT_EQ(s.freeLook.yAxis.inputAxisName, "");
}

TEST(CameraManager, LookInputSteersTheFreeLookScaledByDampTime) {
    CameraStates s;
    s.manager.Init();
    s.e.frames(10);  // no look input: nothing moves
    EXPECT_FLOAT_EQ(s.freeLook.xAxis.inputAxisValue, 0);
    EXPECT_FLOAT_EQ(s.freeLook.yAxis.inputAxisValue, 0);
    EXPECT_FLOAT_EQ(s.freeLook.xAxis.value, 0);
    EXPECT_FLOAT_EQ(s.freeLook.yAxis.value, 0.5f);

    s.controls.setAxis(Axis::MouseX, 0.4f);
    s.controls.setAxis(Axis::MouseY, -0.2f);
    s.e.frames(6);
    // Half of each input arrives on the axis: 0.4 becomes 0.2 and -0.2 becomes -0.1.
    EXPECT_FLOAT_EQ(s.freeLook.xAxis.inputAxisValue, 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(s.freeLook.yAxis.inputAxisValue, -0.2f * 0.5f);
    // Six frames make up the 0.1 s in these formulas. X goes from 0 to 0.2 * 300 * 0.1 = 6, and Y
    // from 0.5 to 0.5 - 0.1 * 2 * 0.1 = 0.48.
    EXPECT_NEAR(s.freeLook.xAxis.value, 0.2f * 300 * 0.1f, 1e-3f);
    EXPECT_NEAR(s.freeLook.yAxis.value, 0.5f - 0.1f * 2 * 0.1f, 1e-4f);

    // Letting go has to be written through as zero, or the last value would stay on the axes and
    // the camera would keep turning.
    s.controls.setAxis(Axis::MouseX, 0);
    s.controls.setAxis(Axis::MouseY, 0);
    s.e.frames(1);
    EXPECT_FLOAT_EQ(s.freeLook.xAxis.inputAxisValue, 0);
    EXPECT_FLOAT_EQ(s.freeLook.yAxis.inputAxisValue, 0);
}

TEST(CameraManager, BlendStyleSwitchesKeepTheTime) {
    CameraStates s;
    s.manager.Init();
    s.e.frames(1);
    s.manager.ShouldCameraBlend(false);
    EXPECT_EQ(s.brain.defaultBlend.style, Style::Cut);
    EXPECT_FLOAT_EQ(s.brain.defaultBlend.time, 1.5f);
    // Every switch is now a cut.
    for (bool aiming : {true, false, true}) {
        s.manager.AimState(aiming);
        s.e.frames(1);
        EXPECT_FALSE(s.brain.isBlending());
        // With a cut the main camera stands at the new camera's position after a single frame,
        // where a blend would still be on its way. The cast lets the conditional yield either
        // camera through their shared base.
        expectNear(s.mainCamera.position(), (aiming ? static_cast<VirtualCameraBase&>(s.aim) : s.freeLook).pose().position);
    }
    s.manager.ShouldCameraBlend(true);
    EXPECT_EQ(s.brain.defaultBlend.style, Style::EaseInOut);
    EXPECT_FLOAT_EQ(s.brain.defaultBlend.time, 1.5f);
    // The loop ended while aiming, so this is a real change of camera and starts a blend.
    s.manager.AimState(false);
    s.e.frames(1);
    EXPECT_TRUE(s.brain.isBlending());

    s.manager.BrainDefaultblendEaseInOut(0.25f);
    EXPECT_EQ(s.brain.defaultBlend.style, Style::EaseInOut);
    EXPECT_FLOAT_EQ(s.brain.defaultBlend.time, 0.25f);
}

TEST(CameraManager, SceneHooksReachItsOperations) {
    CameraStates s;
    s.manager.Init();
    // The handler is bound in the scene data, so this covers the path from button to method that
    // the direct calls in the other tests bypass.
    s.e.find("CutButton")->getComponent<Button>()->click();
    EXPECT_EQ(s.brain.defaultBlend.style, Style::Cut);
}

TEST(CameraManager, FightAndAimSwapTheFreeLookForTheirCameras) {
    CameraStates s;
    s.manager.Init();
    // Cuts make one frame enough for the main camera to take over the lock-on pose, which the
    // direction check below relies on.
    s.manager.ShouldCameraBlend(false);
    s.manager.LockOnState(true);
    EXPECT_FALSE(s.freeLook.enabled());
    EXPECT_TRUE(s.lockOn.enabled());
    s.e.frames(1);
    EXPECT_EQ(s.brain.activeVirtualCamera(), &s.lockOn);

    Transform& enemy = s.e.instantiateEmpty("Enemy").transform();
    enemy.setPosition({0, 0, 10});
    s.manager.LockOnTarget(&enemy);
    s.e.frames(1);
    expectNear(s.mainCamera.forward(), glm::normalize(enemy.position() - s.lockOn.pose().position));

    // Aiming during the fight, then leaving aim: the free look comes back beside the lock-on camera, and
    // of the two (same priority) the one enabled last is shown.
    s.manager.AimState(true);
    s.manager.AimState(false);
    EXPECT_TRUE(s.freeLook.enabled());
    EXPECT_TRUE(s.lockOn.enabled());
    EXPECT_FALSE(s.aim.enabled());
    s.e.frames(1);
    EXPECT_EQ(s.brain.activeVirtualCamera(), &s.freeLook);
    s.manager.LockOnState(false);
    EXPECT_FALSE(s.lockOn.enabled());
    EXPECT_TRUE(s.freeLook.enabled());
}

TEST(CameraManager, UiCameraObjectFollowsItsSwitch) {
    CameraStates s;
    SceneObject& ui = *s.manager.UiCamera;
    s.manager.UICameraState(true);
    EXPECT_TRUE(ui.activeSelf());
    s.manager.UICameraState(false);
    EXPECT_FALSE(ui.activeSelf());
}

TEST(CameraManager, BikeCameraTakesOverWithoutMovingTheMainCamera) {
    CameraStates s;
    s.manager.Init();
    s.e.frames(1);
    auto& bikeCamera = *s.manager.bike_Camera;
    // Placed after the frame, so the running brain cannot overwrite it. No frame follows, so the
    // check below sees what the switch itself does to the transform.
    s.mainCamera.setLocalPosition({1, 2, 3});
    s.manager.BikeCameraState(true);
    EXPECT_FALSE(s.brain.enabled());
    EXPECT_FALSE(s.freeLook.enabled());
    EXPECT_TRUE(bikeCamera.enabled());
    expectNear(s.mainCamera.localPosition(), {1, 2, 3});
    s.manager.BikeCameraState(false);
    EXPECT_TRUE(s.brain.enabled());
    EXPECT_TRUE(s.freeLook.enabled());
    EXPECT_FALSE(bikeCamera.enabled());
}

TEST(CameraManager, CarSwitchStopsWhereTheGameManagerIsMissing) {
    CameraStates s;
    s.manager.Init();
    s.e.frames(1);
    // The switch gets as far as turning off the brain and the free look, then stops before it
    // enables the car camera. Switching back must still restore the first two.
    s.manager.carCameraState(true);
    EXPECT_FALSE(s.brain.enabled());
    EXPECT_FALSE(s.freeLook.enabled());
    EXPECT_FALSE(s.manager.carCamera->enabled());
    s.manager.carCameraState(false);
    EXPECT_TRUE(s.brain.enabled());
    EXPECT_TRUE(s.freeLook.enabled());
}

TEST(CameraManager, ResetMainCamZeroesTheMainCameraLocally) {
    CameraStates s;
    s.mainCamera.setLocalPosition({4, 5, 6});
    s.mainCamera.setLocalEulerAngles({10, 20, 30});
    s.manager.ResetMainCam();
    expectNear(s.mainCamera.localPosition(), {0, 0, 0});
    expectNear(s.mainCamera.localEulerAngles(), {0, 0, 0});
}

TEST(CameraManager, MissingCamerasStopTheOperations) {
    TestEngine e;
    // A manager added in code has no scene to fill in its cameras. Each call has to return without
    // a log line, and the two frames put the per-frame work under the same condition.
    auto& manager = e.instantiateEmpty("Managers").addComponent<CameraManager>();
    manager.Init();
    manager.ShouldCameraBlend(false);
    manager.carCameraState(true);
    manager.BikeCameraState(true);
    manager.LockOnState(true);
    manager.AimState(true);
    manager.LockOnTarget(nullptr);
    manager.UICameraState(true);
    manager.ResetMainCam();
    e.frames(2);
    EXPECT_TRUE(e.log().lines().empty());
}

}  // namespace
