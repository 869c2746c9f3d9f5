/*
 * Switches the view between cameras by enabling and disabling them, and feeds touch input to the
 * free look each frame. The vehicle calls go through leaveToVehicleCamera first, which turns the
 * brain and the free look off or on, and then switch their own camera. Lock-on and aim trade
 * places with the free look alone and leave the brain as it is. References are checked on use, so
 * a missing camera skips its step.
 */
#include "camera/CameraManager.h"

#include "core/GameManager.h"
#include "customization/CarManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "platform/vehicles/BikeCamera.h"
#include "platform/vehicles/CarCamera.h"

namespace game {

using engine::CameraBlendDefinition;

void CameraManager::awake() { input_ = engine().system<engine::TouchInput>(); }

void CameraManager::Init() {
    engine::CameraBrain* brain = Brain.get();
    if (!brain) return;
    brain->defaultBlend.style = CameraBlendDefinition::Style::EaseInOut;
    engine::FreeLookCamera* freeLook = FreeLook.get();
    if (!freeLook) return;
    // The axis names are cleared since update writes the axis values itself from touch input.
    freeLook->xAxis.inputAxisName.clear();
    freeLook->yAxis.inputAxisName.clear();
}

void CameraManager::update() {
    engine::FreeLookCamera* freeLook = FreeLook.get();
    if (!input_ || !freeLook) return;
    // dampTime scales the input: at 0.5 an axis reading of 0.8 becomes 0.4.
    freeLook->yAxis.inputAxisValue = input_->getAxis(engine::Axis::MouseY) * dampTime;
    freeLook->xAxis.inputAxisValue = input_->getAxis(engine::Axis::MouseX) * dampTime;
}

// Replaces style and time together, whereas Init and ShouldCameraBlend change the style alone.
void CameraManager::BrainDefaultblendEaseInOut(float Time) {
    if (engine::CameraBrain* brain = Brain.get()) brain->defaultBlend = {CameraBlendDefinition::Style::EaseInOut, Time};
}

// The blend time is kept: after BrainDefaultblendEaseInOut(2), passing false and then true brings
// back an ease with time 2.
void CameraManager::ShouldCameraBlend(bool state) {
    if (engine::CameraBrain* brain = Brain.get())
        brain->defaultBlend.style = state ? CameraBlendDefinition::Style::EaseInOut : CameraBlendDefinition::Style::Cut;
}

// A vehicle's camera moves the main camera itself: the brain and the free look stand aside while it does.
// False when either is missing, which stops the caller there.
bool CameraManager::leaveToVehicleCamera(bool state) {
    engine::CameraBrain* brain = Brain.get();
    if (!brain) return false;
    brain->setEnabled(!state);
    engine::FreeLookCamera* freeLook = FreeLook.get();
    if (!freeLook) return false;
    freeLook->setEnabled(!state);
    return true;
}

void CameraManager::carCameraState(bool state) {
    if (!leaveToVehicleCamera(state)) return;
    GameManager* gameManager = GameManager::instance.get();
    if (!gameManager) return;
    CarManager* carManager = gameManager->carManager.get();
    engine::CarCamera* car = carCamera.get();
    if (!carManager || !car) return;
    // The selected car is handed over before the camera is enabled, so the camera starts on the
    // current choice.
    car->playerCar = carManager->selectedCar;
    car->setEnabled(state);
    // Runs in both directions, so the main camera's local offset is cleared on leaving the car as
    // well as on entering it.
    ResetMainCam();
}

void CameraManager::BikeCameraState(bool state) {
    if (!leaveToVehicleCamera(state)) return;
    if (engine::BikeCamera* bike = bike_Camera.get()) bike->setEnabled(state);
}

// Zero local rotation and position put the main camera exactly on its parent's pose.
void CameraManager::ResetMainCam() {
    engine::Camera* main = engine::Camera::main(engine());
    if (!main) return;
    main->transform().setLocalEulerAngles({0, 0, 0});
    main->transform().setLocalPosition({0, 0, 0});
}

void CameraManager::UICameraState(bool state) {
    if (engine::SceneObject* ui = UiCamera.get()) ui->setActive(state);
}

// Lock-on and free look are exclusive here: one is enabled as the other is disabled. aimCamera is
// not touched.
void CameraManager::LockOnState(bool state) {
    engine::FreeLookCamera* freeLook = FreeLook.get();
    if (!freeLook) return;
    freeLook->setEnabled(!state);
    if (engine::VirtualCamera* lockOn = lockOnCamera.get()) lockOn->setEnabled(state);
}

// The same exchange as LockOnState, with aimCamera in place of the lock-on camera.
void CameraManager::AimState(bool state) {
    engine::FreeLookCamera* freeLook = FreeLook.get();
    if (!freeLook) return;
    freeLook->setEnabled(!state);
    if (engine::VirtualCamera* aim = aimCamera.get()) aim->setEnabled(state);
}

// Sets what the lock-on camera looks at without enabling it; LockOnState does that.
void CameraManager::LockOnTarget(engine::Transform* t) {
    if (engine::VirtualCamera* lockOn = lockOnCamera.get()) lockOn->lookAt = t;
}

// input_ is not listed, as awake fills it at run time.
void CameraManager::describe(engine::TypeBuilder<CameraManager>& t) {
    t.field("Brain", &CameraManager::Brain).field("FreeLook", &CameraManager::FreeLook)
        .field("lockOnCamera", &CameraManager::lockOnCamera).field("aimCamera", &CameraManager::aimCamera)
        .field("carCamera", &CameraManager::carCamera).field("bike_Camera", &CameraManager::bike_Camera)
        .field("UiCamera", &CameraManager::UiCamera).field("dampTime", &CameraManager::dampTime);
    t.op("Init", &CameraManager::Init).op("BrainDefaultblendEaseInOut", &CameraManager::BrainDefaultblendEaseInOut)
        .op("ShouldCameraBlend", &CameraManager::ShouldCameraBlend).op("carCameraState", &CameraManager::carCameraState)
        .op("BikeCameraState", &CameraManager::BikeCameraState).op("ResetMainCam", &CameraManager::ResetMainCam)
        .op("UICameraState", &CameraManager::UICameraState).op("LockOnState", &CameraManager::LockOnState)
        .op("AimState", &CameraManager::AimState).op("LockOnTarget", &CameraManager::LockOnTarget);
}

}  // namespace game
