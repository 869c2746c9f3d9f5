#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Camera;
class VirtualCameraBase;
class CameraBrain;

// Runs the virtual cameras and the brains after every late update: each enabled virtual camera works out
// its pose (scaled time), then each enabled brain shows the live camera, blending on unscaled time so a
// nearly paused game still switches cameras. It also keeps the enabled cameras, so the main one is found
// without looking through the scenes.
class CameraSystem : public EngineSystem {
public:
    void afterLateUpdate(Engine& engine) override;

    // The enabled virtual camera of highest priority, the one enabled last among equals; null when none.
    VirtualCameraBase* liveCamera() const;

    // Screen shake: a jolt of `amplitude` (1 is a hard hit) that dies away over about a second. With shaking
    // off (the player's setting) no camera shakes, jolts and the cameras' own noise alike.
    void shake(float amplitude) { jolt_ = std::max(jolt_, amplitude); }
    float jolt() const { return shakeEnabled_ ? jolt_ : 0; }
    bool shakeEnabled() const { return shakeEnabled_; }
    void setShakeEnabled(bool on) { shakeEnabled_ = on; }

    // The first enabled camera on an object tagged "MainCamera", in the order they were enabled; null when none.
    Camera* mainCamera() const;

    void addCamera(Camera& camera) { views_.push_back(&camera); }
    void removeCamera(Camera& camera) { std::erase(views_, &camera); }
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
    std::vector<Camera*> views_;
    std::uint64_t enableCount_ = 0;
    float jolt_ = 0;
    bool shakeEnabled_ = true;
};

// Adds the camera system to an engine that has none yet. Call before loading scenes with cameras.
CameraSystem& addCameraSystem(Engine& engine);

}  // namespace engine
