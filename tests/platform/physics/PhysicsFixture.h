#pragma once
// A test engine with a physics world and helpers to build small worlds of boxes and balls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Probe.h"

namespace test {

// Writes every contact and trigger hook of its object as "<hook> <other object>", and keeps a copy of
// the last collision.
struct ContactLog : Component {
    std::vector<std::string> events;
    Collision last;

    void note(const char* hook, const Collision& c) {
        events.push_back(std::string(hook) + " " + c.collider->object().name());
        last = c;
    }
    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionStay(const Collision& c) override { note("stay", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }
    void onTriggerEnter(Collider& o) override { events.push_back("trigger enter " + o.object().name()); }
    void onTriggerStay(Collider& o) override { events.push_back("trigger stay " + o.object().name()); }
    void onTriggerExit(Collider& o) override { events.push_back("trigger exit " + o.object().name()); }

    // The events without the stays, which repeat every step.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.find("stay") == std::string::npos) out.push_back(e);
        return out;
    }
    int count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

struct PhysicsTest : ::testing::Test {
    TestEngine engine;
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>();

    // Frames of exactly one fixed step each.
    void steps(int n) { engine.runFrames(n, engine.time().fixedDeltaTime); }

    // A new object, kept switched off while `configure` adds and sets its components.
    SceneObject& object(const std::string& name, const Vec3& position, const std::function<void(SceneObject&)>& configure = {},
                        Transform* parent = nullptr) {
        SceneObject& o = engine.instantiateEmpty(name, parent);
        o.setActive(false);
        o.transform().setLocalPosition(position);
        if (configure) configure(o);
        o.setActive(true);
        return o;
    }

    SceneObject& box(const std::string& name, const Vec3& position, const Vec3& size, float mass = 0) {
        return object(name, position, [&](SceneObject& o) {
            o.addComponent<BoxCollider>().setSize(size);
            if (mass > 0) o.addComponent<Rigidbody>().setMass(mass);
        });
    }

    SceneObject& ball(const std::string& name, const Vec3& position, float radius = 0.5f, float mass = 1) {
        return object(name, position, [&](SceneObject& o) {
            o.addComponent<SphereCollider>().setRadius(radius);
            if (mass > 0) o.addComponent<Rigidbody>().setMass(mass);
        });
    }

    // A static floor whose top is at y = 0.
    SceneObject& ground(const std::string& name = "Ground") { return box(name, {0, -0.5f, 0}, {100, 1, 100}); }

    bool logged(const std::string& text) { return engine.log().contains(text); }
};

inline ::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(tolerance)))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace test
