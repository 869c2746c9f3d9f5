#pragma once
// A shipped scene with the systems of a real run, stepped one physics step a frame and played through the input
// layer only: the on-screen controls, and the keyboard, the pad and the UI's pointers as the window feeds them.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "platform/input/GamepadSource.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/PointerDispatcher.h"
#include "platform/ui/Ui.h"
#include "player/AimBehaviour.h"
#include "player/Player.h"
#include "support/GameEngine.h"

namespace test {

struct ScenePlay {
    static constexpr Vec2 hudScreen{1920, 1080};  // the HUD's own resolution: canvas units are pixels

    GameEngine e;
    TouchInput* input = nullptr;
    VirtualControls* controls = nullptr;

    // Loads `scene`, not stepped yet.
    explicit ScenePlay(std::string_view scene) {
        e.addRunSystems();
        input = e.system<TouchInput>();
        controls = input->source<VirtualControls>();
        e.scenes().loadNow(scene);
    }

    float dt() const { return e.time().fixedDeltaTime; }
    void steps(int n) { e.runFrames(n, dt()); }
    void seconds(float s) { steps(static_cast<int>(s / dt() + 0.5f)); }
    // Steps until `done` holds; the steps it took, or -1 after `limit`.
    int stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }
    // Steps until `done` holds, for `limitSeconds` of game time at the most: whether it came to hold.
    bool runUntil(const std::function<bool()>& done, float limitSeconds) {
        return stepUntil(done, static_cast<int>(limitSeconds / dt())) != -1;
    }

    SceneObject& at(std::string_view path) { return e.at(path); }
    template <class T> T& get(std::string_view path) { return e.get<T>(path); }
    SceneObject& hero() { return at("Hero"); }
    game::Player& player() { return get<game::Player>("Hero"); }
    Vec3 heroPosition() { return hero().transform().position(); }
    Transform& mainCamera() { return at("Cameras/CarCamera/Main Camera").transform(); }
    // Puts the hero at `position` (turned `yaw` degrees), its collider there before the next query.
    void placeHero(Vec3 position) {
        hero().transform().setPosition(position);
        e.system<PhysicsWorld>()->syncTransforms();
    }
    void placeHero(Vec3 position, float yaw) {
        hero().transform().setPositionAndRotation(position, math::euler({0, yaw, 0}));
        e.system<PhysicsWorld>()->syncTransforms();
    }

    // Holds an on-screen control's key for one frame and lets it go for the next, so a later tap is a new press.
    void tap(KeyCode key) {
        controls->press(key);
        steps(1);
        controls->release(key);
        steps(1);
    }
    // Switches aiming on and lets the camera settle behind the hero's shoulder.
    void aim() {
        tap(KeyCode::End);
        ASSERT_TRUE(get<game::AimBehaviour>("Hero").aiming);
        seconds(1);
    }
    // A key of the desktop keyboard, as the window hands it over.
    void pressKey(KeyCode key) { e.pressKey(key); }
    void releaseKey(KeyCode key) { e.releaseKey(key); }
    void tapKey(KeyCode key) {
        pressKey(key);
        steps(1);
        releaseKey(key);
        steps(1);
    }
    void tapPad(GamepadButton b) {
        input->source<GamepadSource>()->press(b);
        steps(1);
        input->source<GamepadSource>()->release(b);
        steps(1);
    }
    // The screen point of a HUD element anchored at one point.
    Vec2 hudPoint(std::string_view path) {
        const auto& r = get<RectTransform>(path);
        return r.anchorMin * hudScreen + r.anchoredPosition;
    }
    PointerDispatcher& pointers() { return *e.system<PointerDispatcher>(); }
};

}  // namespace test
