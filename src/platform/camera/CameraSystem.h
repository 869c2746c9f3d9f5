#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class VirtualCameraBase;
class CameraBrain;

// Runs the virtual cameras and the brains after every late update: each enabled virtual camera works out
// its pose (scaled time), then each enabled brain shows the live camera, blending on unscaled time so a
// nearly paused game still switches cameras.
class CameraSystem : public EngineSystem {
public:
    void afterLateUpdate(Engine& engine) override;

    // The enabled virtual camera of highest priority, the one enabled last among equals; null when none.
    VirtualCameraBase* liveCamera() const;

    void addCamera(VirtualCameraBase& camera);
    void removeCamera(VirtualCameraBase& camera);
    void addBrain(CameraBrain& brain);
    void removeBrain(CameraBrain& brain);

private:
    struct Entry {
        VirtualCameraBase* camera;
        std::uint64_t enabledOrder;
    };
    std::vector<Entry> cameras_;
    std::vector<CameraBrain*> brains_;
    std::uint64_t enableCount_ = 0;
};

// Adds the camera system to an engine that has none yet. Call before loading scenes with cameras.
CameraSystem& addCameraSystem(Engine& engine);

}  // namespace engine
