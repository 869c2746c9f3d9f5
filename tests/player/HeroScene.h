#pragma once
// The hero with its behaviour manager and movement behaviours on a wide floor (tests/data/player/HeroMoves.json),
// a main camera the tests turn by hand, the HUD's mode buttons and the free-look and aim cameras. Every frame
// is exactly one physics step.
#include <gtest/gtest.h>

#include "camera/CameraManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/AimBehaviour.h"
#include "player/BasicBehaviour.h"
#include "player/FlyBehaviour.h"
#include "player/MotionBehaviour.h"
#include "support/GameEngine.h"

namespace test {

struct HeroScene {
    GameEngine e;
    PhysicsWorld* world = nullptr;
    VirtualControls* controls = nullptr;

    HeroScene() {
        e.addRunSystems();
        world = e.system<PhysicsWorld>();
        TouchInput& input = *e.system<TouchInput>();
        controls = input.source<VirtualControls>();
        // The stick reads exactly what the test sets.
        input.setResponse(Axis::Horizontal, {false});
        input.setResponse(Axis::Vertical, {false});
        e.scenes().loadFileNow(dataDir() / "player" / "HeroMoves.json");
        steps(1);
    }

    void steps(int n) { e.runFrames(n, e.time().fixedDeltaTime); }
    // Holds a key for one frame and lets it go for the next, so a later tap is a new press. The behaviours
    // see the press in the first frame's update; the physics step of the second acts on it.
    void tap(KeyCode key) {
        controls->press(key);
        steps(1);
        controls->release(key);
        steps(1);
    }

    SceneObject& at(std::string_view path) { return *e.activeScene().find(path); }
    SceneObject& hero() { return at("Hero"); }
    template <class T> T& heroPart() { return *hero().getComponent<T>(); }
    game::BasicBehaviour& manager() { return heroPart<game::BasicBehaviour>(); }
    game::MotionBehaviour& motion() { return heroPart<game::MotionBehaviour>(); }
    game::AimBehaviour& aim() { return heroPart<game::AimBehaviour>(); }
    game::FlyBehaviour& fly() { return heroPart<game::FlyBehaviour>(); }
    Animator& animator() { return heroPart<Animator>(); }
    Rigidbody& body() { return heroPart<Rigidbody>(); }
    CapsuleCollider& capsule() { return heroPart<CapsuleCollider>(); }
    Transform& camera() { return at("Main Camera").transform(); }
    game::CameraManager& cameras() { return *at("Managers").getComponent<game::CameraManager>(); }
    bool shown(std::string_view path) { return at(path).activeSelf(); }
    float yaw() { return hero().transform().eulerAngles().y; }
    PhysicsWorld& physics() { return *world; }
};

// An angle in (-180, 180].
inline float signedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace test
