#pragma once
// The alternative character controllers' test scene (tests/data/player/Movers.json): a main camera, a
// frictionless ground on the "Ground" layer and one switched-off character per controller, each with an
// Animator playing the Walker controller (idle, walk at 1.5 m/s and run at 5.5 m/s blended by "move").
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/camera/Camera.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/GameEngine.h"

namespace test {

inline constexpr int groundLayer = 11;

struct AltControllerScene : ::testing::Test {
    GameEngine e;
    PhysicsWorld& physics = e.addSystem<PhysicsWorld>();
    TouchInput& touch = e.addSystem<TouchInput>();
    VirtualControls& controls = touch.addSource<VirtualControls>();
    EngineKeyboard& keyboard = e.addSystem<EngineKeyboard>();
    AnimatorSystem& animation = e.addSystem<AnimatorSystem>(e);
    AssetRef<AnimatorController> walker{
        "Walker", AnimatorController::parse(readJsonFile(dataDir() / "player" / "Walker.json"), "Walker",
                                            "player/Walker.json", e.assets())};

    void SetUp() override { e.scenes().loadFileNow(dataDir() / "player" / "Movers.json"); }

    SceneObject& object(std::string_view name) { return *e.activeScene().findByName(name); }
    Transform& camera() { return object("Main Camera").transform(); }

    // Switches the character on with the Walker controller and returns its controller component.
    template <class Controller>
    Controller& character(std::string_view name) {
        SceneObject& o = object(name);
        o.getComponent<Animator>()->controller = walker;
        o.setActive(true);
        return *o.getComponent<Controller>();
    }

    Animator& animator(const Component& c) { return *c.object().getComponent<Animator>(); }

    // Frames of one fixed step each, for the bodies moved in the physics step.
    void steps(int n) { e.runFrames(n, e.time().fixedDeltaTime); }
};

// The yaw of a transform in (-180, 180].
inline float headingOf(const Transform& t) {
    const float y = t.eulerAngles().y;
    return y > 180 ? y - 360 : y;
}

}  // namespace test
