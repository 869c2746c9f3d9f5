#pragma once
#include "platform/camera/CameraBlend.h"
#include "platform/core/Component.h"
#include "platform/core/Project.h"
#include "platform/core/Transform.h"

namespace engine {

class CameraSystem;
class PhysicsWorld;
template <class T>
class TypeBuilder;

struct Lens {
    float fieldOfView = 60;  // vertical, degrees
    static void describe(TypeBuilder<Lens>& t);
};

// Keeps what the camera looks at in sight: when a collider on `layers` stands between the look-at target
// and the camera, the camera moves in along that line to `clearance` metres short of it, at once, and
// eases back out at `recoverySpeed` metres per second once the way is clear.
struct CameraObstacles {
    bool avoid = false;
    LayerMask layers{~0u};
    float clearance = 0.3f;
    float recoverySpeed = 4;
    static void describe(TypeBuilder<CameraObstacles>& t);
};

// A camera the brain can show: it works out a pose each frame; the enabled one of highest priority is
// live. It moves no real camera itself and leaves its own transform alone.
class VirtualCameraBase : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Lens lens;
    CameraObstacles obstacles;

    // The pose worked out by the last camera update.
    const CameraPose& pose() const { return pose_; }
    // Works out this frame's pose, moved in front of any obstacle; called by the camera system once a frame
    // while enabled.
    void updatePose(float deltaTime);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<VirtualCameraBase>& t);

protected:
    virtual CameraPose computePose(float deltaTime) = 0;
    // Forgets any smoothing state, so the first pose after enabling is exact.
    virtual void resetState() {}

    CameraSystem* cameraSystem() const { return system_; }

private:
    void avoidObstacles(CameraPose& pose, float deltaTime);

    CameraSystem* system_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    CameraPose pose_;
    float allowedDistance_ = -1;  // how far from the target the camera may be; below zero: unlimited
};

}  // namespace engine
