#pragma once
// The shipped Sandbox scene with the systems of a real run: the hero and the melee enemies driven only through
// the on-screen controls, stepped one physics step per frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "enemies/MeleeEnemy.h"
#include "platform/animation/Animator.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/AimBehaviour.h"
#include "player/Player.h"
#include "support/GameEngine.h"

namespace test {

inline constexpr const char* goons[] = {"Enemies/Goon 1", "Enemies/Goon 2", "Enemies/Goon 3"};

class SandboxScene : public ::testing::Test {
protected:
    GameEngine e;
    VirtualControls* controls = nullptr;

    SandboxScene() {
        e.addRunSystems();
        controls = e.system<TouchInput>()->source<VirtualControls>();
        e.scenes().loadNow("Sandbox");
        steps(1);
    }

    float dt() const { return e.time().fixedDeltaTime; }
    void steps(int n) { e.runFrames(n, dt()); }
    void seconds(float s) { steps(static_cast<int>(s / dt() + 0.5f)); }
    // Holds a key for one frame and lets it go for the next, so a later tap is a new press.
    void tap(KeyCode key) {
        controls->press(key);
        steps(1);
        controls->release(key);
        steps(1);
    }
    // Steps until `done` holds; the steps it took, or -1 after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }

    SceneObject& at(std::string_view path) { return e.at(path); }
    template <class T> T& get(std::string_view path) { return e.get<T>(path); }
    SceneObject& hero() { return at("Hero"); }
    game::Player& player() { return get<game::Player>("Hero"); }
    Animator& heroAnimator() { return get<Animator>("Hero"); }
    Rigidbody& heroBody() { return get<Rigidbody>("Hero"); }
    Vec3 heroPosition() { return hero().transform().position(); }
    game::MeleeEnemy& goon(int i) { return get<game::MeleeEnemy>(goons[i]); }
    Transform& mainCamera() { return at("Cameras/CarCamera/Main Camera").transform(); }

    // Leaves only goon `keep` (or none) in the arena.
    void isolate(int keep) {
        for (int i = 0; i < 3; ++i) at(goons[i]).setActive(i == keep);
    }
    // Puts an enemy on the navigation mesh at `position`, its collider there before the next query.
    void placeEnemy(int i, Vec3 position) {
        get<NavMeshAgent>(goons[i]).warp(position);
        e.system<PhysicsWorld>()->syncTransforms();
    }
    void placeHero(Vec3 position) {
        hero().transform().setPosition(position);
        e.system<PhysicsWorld>()->syncTransforms();
    }
    // Switches aiming on and lets the camera settle behind the hero's shoulder.
    void aim() {
        tap(KeyCode::End);
        ASSERT_TRUE(get<game::AimBehaviour>("Hero").aiming);
        seconds(1);
    }
    // The point `distance` along the ray through the centre of the view.
    Vec3 alongView(float distance) { return mainCamera().position() + mainCamera().forward() * distance; }
};

}  // namespace test
