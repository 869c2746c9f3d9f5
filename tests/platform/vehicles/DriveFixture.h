#pragma once
// A small driving world: a physics world with a flat ground, the touch input fed by on-screen controls,
// and a car and a motorbike built like the shipped ones. Several worlds may live side by side in one test.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/camera/CameraRig.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"
#include "support/Probe.h"

namespace test {

struct DriveWorld {
    TestEngine engine;
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>();
    TouchInput& input = engine.addSystem<TouchInput>();
    VirtualControls& controls = input.addSource<VirtualControls>();
    // Top at y = 0. Bullet's rays now and then miss boxes much larger than this.
    SceneObject& ground = staticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});

    // Frames of exactly one fixed step each.
    void steps(int n) { engine.runFrames(n, engine.time().fixedDeltaTime); }
    void seconds(float s) { steps(static_cast<int>(s / engine.time().fixedDeltaTime + 0.5f)); }
    void hold(float vertical, float horizontal = 0) {
        controls.setAxis(Axis::Vertical, vertical);
        controls.setAxis(Axis::Horizontal, horizontal);
    }

    // A new object, kept switched off while `configure` adds and sets its components.
    SceneObject& object(const std::string& name, const Vec3& position, const std::function<void(SceneObject&)>& configure) {
        SceneObject& o = engine.instantiateEmpty(name);
        o.setActive(false);
        o.transform().setLocalPosition(position);
        configure(o);
        o.setActive(true);
        return o;
    }

    SceneObject& staticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        return object(name, position, [&](SceneObject& o) { o.addComponent<BoxCollider>().setSize(size); });
    }

    static BoxCollider& chassis(SceneObject& o, const Vec3& size, const Vec3& center) {
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setCenter(center);
        return box;
    }

    CarController& car(const Vec3& at = {0, 0, 0}, const std::function<void(SceneObject&)>& more = {}) {
        SceneObject& o = object("Car", at, [&](SceneObject& o) {
            o.addComponent<Rigidbody>().setMass(1200);
            chassis(o, {1.8f, 0.6f, 4.2f}, {0, 0.75f, 0});
            o.addComponent<CarController>();
            if (more) more(o);
        });
        return *o.getComponent<CarController>();
    }

    MotorbikeController& bike(const Vec3& at = {0, 0, 0}, const std::function<void(SceneObject&)>& more = {}) {
        SceneObject& o = object("Bike", at, [&](SceneObject& o) {
            o.addComponent<Rigidbody>().setMass(200);
            chassis(o, {0.4f, 0.7f, 1.9f}, {0, 0.85f, 0});
            o.addComponent<MotorbikeController>();
            if (more) more(o);
        });
        return *o.getComponent<MotorbikeController>();
    }

    template <class V>
    V& make(const Vec3& at = {0, 0, 0}) {
        if constexpr (std::is_same_v<V, CarController>)
            return car(at);
        else
            return bike(at);
    }
};

// A vehicle's heading about the vertical in degrees: 0 along +Z, positive turned right (towards +X).
inline float heading(const Component& c) {
    const Vec3 f = c.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

inline bool allFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace test
