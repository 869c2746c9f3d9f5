#pragma once
#include "platform/camera/CameraBlend.h"
#include "platform/core/Component.h"

namespace engine {

class Camera;
class CameraSystem;
class VirtualCameraBase;
template <class T>
class TypeBuilder;

// Sits on the main camera and shows the live virtual camera: each frame its object takes the live
// camera's pose and its Camera the lens's field of view. When the live camera changes it blends from
// the pose it had to the new camera's moving pose, with the default blend as it is at the switch.
// The first camera after enabling is shown at once. A disabled brain leaves the camera alone.
class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend;

    VirtualCameraBase* activeVirtualCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }

    // One frame of showing `live` (may be null), `deltaTime` seconds of real time after the last.
    void show(VirtualCameraBase* live, float deltaTime);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<CameraBrain>& t);

private:
    void startBlend();
    CameraPose currentPose() const;
    void apply(const CameraPose& pose);

    CameraSystem* system_ = nullptr;
    Camera* camera_ = nullptr;
    Ref<VirtualCameraBase> active_;
    bool showing_ = false;  // has shown a camera since it was enabled
    bool blending_ = false;
    CameraBlendDefinition blend_;
    CameraPose blendFrom_;
    float blendElapsed_ = 0;
};

}  // namespace engine
