#pragma once
// A small camera scene for the camera tests: a main camera with a brain and a hero to look at.
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "support/Near.h"
#include "support/Probe.h"

namespace test {

// The angle in degrees between two rotations.
inline float angleBetween(const Quat& a, const Quat& b) {
    const Quat relative = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(Vec3{relative.x, relative.y, relative.z}), std::abs(relative.w)));
}

struct CameraRig {
    TestEngine e;
    CameraSystem& system = addCameraSystem(e);
    SceneObject& main = makeMain();
    Camera& camera = *main.getComponent<Camera>();
    CameraBrain& brain = *main.getComponent<CameraBrain>();
    Transform& hero = e.instantiateEmpty("Hero").transform();

    SceneObject& makeMain() {
        SceneObject& o = e.instantiateEmpty("Main");
        o.setTag("MainCamera");
        o.addComponent<Camera>();
        o.addComponent<CameraBrain>();
        return o;
    }

    // A virtual camera standing still at `position`, looking along +Z.
    VirtualCamera& fixedCamera(const char* name, Vec3 position, int priority = 10) {
        SceneObject& o = e.instantiateEmpty(name);
        o.transform().setPosition(position);
        auto& v = o.addComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }

    FreeLookCamera& freeLook(const char* name = "FreeLook") {
        auto& f = e.instantiateEmpty(name).addComponent<FreeLookCamera>();
        f.follow = &hero;
        f.lookAt = &hero;
        return f;
    }
};

}  // namespace test
