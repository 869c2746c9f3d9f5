/*
 * Holds references to the scene's cameras and the calls that switch between them. The calls ending
 * in State take true to turn their camera on and false to turn it off; no current mode is
 * recorded, so callers pair them themselves.
 */
#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class CameraBrain;
class FreeLookCamera;
class VirtualCamera;
class CarCamera;
class BikeCamera;
class TouchInput;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Decides which camera shows the world: free look, lock-on, aim, car, bike or the UI camera.
class CameraManager : public engine::Component {
public:
    engine::Ref<engine::CameraBrain> Brain;
    engine::Ref<engine::FreeLookCamera> FreeLook;
    engine::Ref<engine::VirtualCamera> lockOnCamera;
    engine::Ref<engine::VirtualCamera> aimCamera;
    engine::Ref<engine::CarCamera> carCamera;
    engine::Ref<engine::BikeCamera> bike_Camera;
    engine::Ref<engine::SceneObject> UiCamera;
    // Factor applied to the touch axes in update; a larger value gives the free look a larger
    // input.
    float dampTime = 0.5f;

    void awake() override;
    void Init();
    void update() override;
    void BrainDefaultblendEaseInOut(float Time);
    void ShouldCameraBlend(bool state);
    void carCameraState(bool state);
    void BikeCameraState(bool state);
    void ResetMainCam();
    void UICameraState(bool state);
    void LockOnState(bool state);
    void AimState(bool state);
    void LockOnTarget(engine::Transform* t);

    static void describe(engine::TypeBuilder<CameraManager>& t);

private:
    bool leaveToVehicleCamera(bool state);
    // Null until awake; update skips its work while it is null.
    engine::TouchInput* input_ = nullptr;
};

}  // namespace game
