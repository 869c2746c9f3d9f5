#pragma once
// A small arena for the melee tests over the shipped assets: a floor with a navigation mesh, the hero with its
// behaviour manager, melee behaviour and the shipped Hero controller, and helpers that place enemies.
#include <functional>
#include <string>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "enemies/Enem.h"
#include "enemies/MeleeEnemy.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "player/BasicBehaviour.h"
#include "player/FightBehaviour.h"
#include "player/Player.h"
#include "support/AudioScene.h"

namespace test {

inline constexpr int playerLayer = 9;  // assets/project.json
inline constexpr int enemyLayer = 10;

// Stands in for the walking behaviour: the manager's default.
struct Walker : game::GenericBehaviour {
    int steps = 0;  // physics steps it ran as the current behaviour
    void LocalFixedUpdate() override { ++steps; }
    void start() override {
        behaviour->SubscribeBehaviour(this);
        behaviour->RegisterDefaultBehaviour(behaviourCode);
    }
};

struct CombatArena : AudioScene {
    PhysicsWorld& physics = addSystem<PhysicsWorld>();
    AnimatorSystem& animation = addSystem<AnimatorSystem>(*this);
    NavMesh& nav = addSystem<NavMesh>(*this);
    CameraSystem& cameras = addCameraSystem(*this);
    VirtualControls& controls = addSystem<TouchInput>().addSource<VirtualControls>();
    SceneObject& hero = (load(), makeFloor(), makeHero());
    game::Player& player = *hero.getComponent<game::Player>();
    game::BasicBehaviour& manager = *hero.getComponent<game::BasicBehaviour>();
    game::FightBehaviour& fight = *hero.getComponent<game::FightBehaviour>();
    Walker& walker = *hero.getComponent<Walker>();
    Animator& heroAnimator = *hero.getComponent<Animator>();

    // A new object, kept switched off while `configure` adds and sets its components.
    SceneObject& object(const std::string& name, Vec3 position, int layer,
                        const std::function<void(SceneObject&)>& configure, Transform* parent = nullptr) {
        SceneObject& o = instantiateEmpty(name, parent);
        o.setActive(false);
        o.setLayer(layer);
        o.transform().setLocalPosition(position);
        configure(o);
        o.setActive(true);
        return o;
    }

    // A standing capsule of 1.8 m whose feet are at the object's origin.
    static CapsuleCollider& body(SceneObject& o) {
        auto& c = o.addComponent<CapsuleCollider>();
        c.setRadius(0.4f);
        c.setHeight(1.8f);
        c.setCenter({0, 0.9f, 0});
        return c;
    }

    // The point at chest height, looking along the object's forward axis, that strikes start from.
    Transform& mid(SceneObject& o) { return object("Mid", {0, 1.2f, 0.2f}, o.layer(), [](SceneObject&) {}, &o.transform()).transform(); }

    // A floor of 40 × 40 m whose top is at y = 0, walkable on the navigation mesh.
    void makeFloor() {
        object("Floor", {0, -0.5f, 0}, 0, [](SceneObject& o) {
            o.addComponent<BoxCollider>().setSize({40, 1, 40});
            o.addComponent<NavMeshSource>().size = {40, 1, 40};
        });
        nav.build();
    }

    // The hero at the origin facing +Z, scanning 3 m around it for enemies.
    SceneObject& makeHero() {
        SceneObject& h = object("Hero", {0, 0, 0}, playerLayer, [&](SceneObject& o) {
            body(o);
            o.addComponent<Animator>().controller = assets().get<AnimatorController>("Hero");
            o.addComponent<game::BasicBehaviour>();
            o.addComponent<Walker>();
            o.addComponent<game::Player>();
            auto& f = o.addComponent<game::FightBehaviour>();
            f.radius = 3;
            f.targetMask.value = 1u << enemyLayer;
        });
        h.getComponent<game::FightBehaviour>()->mid = &mid(h);
        return h;
    }

    // An enemy of kind T standing at `position`, facing -Z (towards the hero when in front of it).
    template <class T>
    T& enemy(const std::string& name, Vec3 position, const std::function<void(SceneObject&, T&)>& configure = {}) {
        T* made = nullptr;
        object(name, position, enemyLayer, [&](SceneObject& o) {
            o.transform().setEulerAngles({0, 180, 0});
            body(o);
            made = &o.addComponent<T>();
            if (configure) configure(o, *made);
        });
        return *made;
    }

    // A melee enemy with its rigid body, navigation agent and mover, on the shipped MeleeEnemy controller.
    game::MeleeEnemy& meleeEnemy(const std::string& name, Vec3 position,
                                 const std::function<void(game::MeleeEnemy&)>& configure = {}) {
        game::MeleeEnemy& m = enemy<game::MeleeEnemy>(name, position, [&](SceneObject& o, game::MeleeEnemy& e) {
            auto& animator = o.addComponent<Animator>();
            animator.controller = assets().get<AnimatorController>("MeleeEnemy");
            e.animator = &animator;
            auto& rb = o.addComponent<Rigidbody>();
            rb.setUseGravity(false);
            rb.setFreezeRotation({true, true, true});
            e.rb = &rb;
            e.col = o.getComponent<CapsuleCollider>();
            auto& agent = o.addComponent<NavMeshAgent>();
            agent.radius = 0.4f;
            agent.stoppingDistance = 1.5f;
            o.addComponent<game::Enem>().me = &agent;
            e.playerMask.value = 1u << playerLayer;
            if (configure) configure(e);
        });
        m.mid = &mid(m.object());
        return m;
    }

    // The free-look and lock-on cameras and the hub that reaches the camera manager.
    game::CameraManager& cameraRig() {
        FreeLookCamera* freeLook =
            object("FreeLook", {0, 2, -6}, 0, [](SceneObject& o) { o.addComponent<FreeLookCamera>(); })
                .getComponent<FreeLookCamera>();
        SceneObject& lockOn = object("LockOn", {0, 2, -6}, 0, [](SceneObject& o) {
            o.addComponent<VirtualCamera>().setEnabled(false);
        });
        game::CameraManager* made = nullptr;
        object("Managers", {0, 0, 0}, 0, [&](SceneObject& o) {
            made = &o.addComponent<game::CameraManager>();
            made->FreeLook = freeLook;
            made->lockOnCamera = lockOn.getComponent<VirtualCamera>();
            o.addComponent<game::GameManager>().cameraManager = made;
        });
        return *made;
    }

    // Moves an object and tells the physics world at once, so the next query sees it there.
    void place(SceneObject& o, Vec3 position) {
        o.transform().setPosition(position);
        physics.syncTransforms();
    }
    void place(Component& c, Vec3 position) { place(c.object(), position); }

    // Presses the punch key for one frame.
    void punch() {
        controls.press(KeyCode::Home);
        frames(1);
        controls.release(KeyCode::Home);
    }
    // Runs frames until `done` holds; the frames it took, or -1 after `limit`.
    int runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (done()) return i;
        }
        return -1;
    }
};

}  // namespace test
