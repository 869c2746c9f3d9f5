// The Sandbox scene without rendering: one whole frame of the hub, the hero and three melee enemies; and one
// physics step with 20 melee enemies, timed against a bare Bullet world holding the same bodies, as a ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float frame = 1.0f / 60.0f;

void BM_SandboxFrame(benchmark::State& state) {
    bench::ShippedScene s("Sandbox");
    s.engine->runFrames(60, frame);
    const Vec3 before = s.engine->find("Enemies/Goon 2")->transform().position();
    for (auto _ : state) s.engine->runFrames(1, frame);
    state.counters["goon_moved_m"] = glm::length(s.engine->find("Enemies/Goon 2")->transform().position() - before);
}
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMicrosecond)->Iterations(600)->Repetitions(5)->ReportAggregatesOnly(true);

btTransform bulletPose(const Transform& t, const Vec3& centre) {
    const Quat q = t.rotation();
    const Vec3 p = t.position() + q * (centre * t.lossyScale());
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// A bare Bullet world with a copy of every collider of a scene: its shape, pose, mass and kinematic flag.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit BareWorld(Engine& engine) {
        world.setGravity(btVector3(0, -9.81f, 0));
        engine.activeScene().forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->isActiveAndEnabled())
                    add(*collider);
        });
    }
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void add(const Collider& c) {
        const Vec3 s = c.transform().lossyScale();
        std::unique_ptr<btCollisionShape> shape;
        if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            const Vec3 h = box->size() * s * 0.5f;
            shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
            shape = std::make_unique<btCapsuleShape>(capsule->radius(), capsule->height() - 2 * capsule->radius());
        } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            shape = std::make_unique<btSphereShape>(sphere->radius());
        } else {
            return;
        }
        const Rigidbody* rb = c.getComponent<Rigidbody>();
        const bool dynamic = rb && !rb->isKinematic();
        const float mass = dynamic ? rb->mass() : 0;
        btVector3 inertia(0, 0, 0);
        if (dynamic) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape.get(), inertia));
        body->setWorldTransform(bulletPose(c.transform(), c.center()));
        // Kinematic bodies never sleep, as Bullet asks of bodies moved from outside.
        if (rb && rb->isKinematic()) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        if (c.isTrigger()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (dynamic) body->setAngularFactor(btVector3(0, 0, 0));
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }
    void wake() {
        for (auto& b : bodies)
            if (b->getInvMass() > 0) b->activate();
    }
};

void BM_SandboxPhysicsStep20Enemies(benchmark::State& state) {
    bench::ShippedScene s("Sandbox");
    Engine& engine = *s.engine;
    // The parked vehicles' wheels are ray casts, not bodies; they would not be in the bare world.
    if (SceneObject* vehicles = engine.find("Vehicles")) vehicles->setActive(false);
    const auto enemy = engine.assets().get<Template>("MeleeEnemy");
    for (int i = 0; i < 17; ++i)
        engine.instantiate(*enemy, Vec3(-12.0f + 3.0f * static_cast<float>(i % 9), 0, 26.0f + 3.0f * static_cast<float>(i / 9)),
                           Quat(1, 0, 0, 0));
    engine.runFrames(30, frame);
    PhysicsWorld& world = *engine.system<PhysicsWorld>();
    BareWorld bare(engine);
    for (int i = 0; i < 50; ++i) bare.world.stepSimulation(0.02f, 0);
    // Every dynamic body is awake on both sides, as in a fight.
    std::vector<Rigidbody*> dynamicBodies;
    for (Rigidbody* rb : engine.findObjectsOfType<Rigidbody>())
        if (!rb->isKinematic()) dynamicBodies.push_back(rb);
    bench::timeSideBySide(
        state,
        [&] {
            for (Rigidbody* rb : dynamicBodies) rb->wakeUp();
            world.physicsStep(engine, 0.02f);
        },
        [&] {
            bare.wake();
            bare.world.stepSimulation(0.02f, 0);
        });
    state.counters["bodies"] = static_cast<double>(bare.bodies.size());
}
BENCHMARK(BM_SandboxPhysicsStep20Enemies)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

}  // namespace
