#pragma once
#include "platform/camera/VirtualCameraBase.h"

namespace engine {

// A virtual camera held at an offset from its follow target, looking at its look-at target (or turned
// like the follow target when it has none). Without a follow target it stays at its own position.
class VirtualCamera : public VirtualCameraBase {
public:
    enum class BindingMode {
        LockToTarget = 0,  // the offset turns with the follow target
        WorldSpace = 1,    // the offset is in world axes
    };

    BindingMode bindingMode = BindingMode::LockToTarget;
    Vec3 followOffset{0, 2, -6};
    float damping = 0;  // seconds for the position to close most of a gap; 0 follows rigidly

    static void describe(TypeBuilder<VirtualCamera>& t);

protected:
    CameraPose computePose(float deltaTime) override;
    void resetState() override { hasPosition_ = false; }

private:
    Vec3 targetPosition() const;
    Quat targetRotation(const Vec3& position) const;

    Vec3 position_{0, 0, 0};
    bool hasPosition_ = false;
};

}  // namespace engine
