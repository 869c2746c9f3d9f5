/*
 * Keeps lists of the enabled cameras and brains and runs them once a frame. The order in
 * afterLateUpdate matters: poses are brought up to date first, then one live camera is chosen and
 * handed to the brains, and the jolt fades last, so a new one acts at full strength for a frame.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCameraBase.h"

namespace engine {

namespace {
constexpr float joltDecay = 1.5f;  // amplitude lost per second
}  // namespace

void CameraSystem::afterLateUpdate(Engine& engine) {
    const Time& time = engine.time();
    for (const Entry& e : cameras_) e.camera->updatePose(time.deltaTime);
    VirtualCameraBase* live = liveCamera();
    for (CameraBrain* brain : brains_) brain->show(live, time.unscaledDeltaTime);
    // A jolt of 1 is gone after about 0.67 s of scaled time.
    jolt_ = std::max(0.0f, jolt_ - joltDecay * time.deltaTime);
}

VirtualCameraBase* CameraSystem::liveCamera() const {
    const Entry* best = nullptr;
    for (const Entry& e : cameras_) {
        if (!best || e.camera->priority > best->camera->priority ||
            (e.camera->priority == best->camera->priority && e.enabledOrder > best->enabledOrder))
            best = &e;
    }
    return best ? best->camera : nullptr;
}

Camera* CameraSystem::mainCamera() const {
    // The tag is compared at each call, so a retagged object counts at once.
    for (Camera* camera : views_)
        if (camera->object().compareTag("MainCamera")) return camera;
    return nullptr;
}

// The growing number puts a re-enabled camera ahead of others of equal priority.
void CameraSystem::addCamera(VirtualCameraBase& camera) { cameras_.push_back({&camera, ++enableCount_}); }

void CameraSystem::removeCamera(VirtualCameraBase& camera) {
    std::erase_if(cameras_, [&](const Entry& e) { return e.camera == &camera; });
}

void CameraSystem::addBrain(CameraBrain& brain) { brains_.push_back(&brain); }

void CameraSystem::removeBrain(CameraBrain& brain) { std::erase(brains_, &brain); }

CameraSystem& addCameraSystem(Engine& engine) {
    // A second call returns the system already there instead of adding another.
    if (CameraSystem* existing = engine.system<CameraSystem>()) return *existing;
    return engine.addSystem<CameraSystem>();
}

}  // namespace engine
