#pragma once
#include "platform/camera/CameraBlend.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace engine {

class CameraSystem;
template <class T>
class TypeBuilder;

struct Lens {
    float fieldOfView = 60;  // vertical, degrees
    static void describe(TypeBuilder<Lens>& t);
};

// A camera the brain can show: it works out a pose each frame; the enabled one of highest priority is
// live. It moves no real camera itself and leaves its own transform alone.
class VirtualCameraBase : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Lens lens;

    // The pose worked out by the last camera update.
    const CameraPose& pose() const { return pose_; }
    // Works out this frame's pose; called by the camera system once a frame while enabled.
    void updatePose(float deltaTime) { pose_ = computePose(deltaTime); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<VirtualCameraBase>& t);

protected:
    virtual CameraPose computePose(float deltaTime) = 0;
    // Forgets any smoothing state, so the first pose after enabling is exact.
    virtual void resetState() {}

private:
    CameraSystem* system_ = nullptr;
    CameraPose pose_;
};

}  // namespace engine
