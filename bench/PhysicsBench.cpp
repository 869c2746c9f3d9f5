// Physics: one step of a ground and 20 standing capsule bodies, through our components and on a bare
// Bullet world with the same bodies. The two times show what the components cost on top of Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int bodies = 20;
constexpr float dt = 0.02f;
constexpr float radius = 0.4f, height = 1.8f;

// Standing places on a grid two metres apart, feet on the ground.
btVector3 place(int i) { return {2.0f * (i % 5), height / 2, 2.0f * (i / 5)}; }

void BM_PhysicsStepComponents(benchmark::State& state) {
    game::registerTypes();
    Engine engine;
    auto& world = engine.addSystem<PhysicsWorld>();
    SceneObject& ground = engine.instantiateEmpty("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});
    std::vector<Rigidbody*> standing;
    for (int i = 0; i < bodies; ++i) {
        SceneObject& o = engine.instantiateEmpty("Capsule");
        o.setActive(false);
        const btVector3 p = place(i);
        o.transform().setPosition({p.x(), p.y(), p.z()});
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(radius);
        capsule.setHeight(height);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setFreezeRotation({true, false, true});
        o.setActive(true);
        standing.push_back(&rb);
    }
    for (int i = 0; i < 50; ++i) world.physicsStep(engine, dt);
    for (auto _ : state) {
        for (Rigidbody* rb : standing) rb->wakeUp();  // measure awake bodies, as a busy scene has them
        world.physicsStep(engine, dt);
    }
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(BM_PhysicsStepComponents)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepBareBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape groundShape(btVector3(50, 0.5f, 50));
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground);

    btCapsuleShape capsuleShape(radius, height - 2 * radius);
    btVector3 inertia;
    capsuleShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> standing;
    for (int i = 0; i < bodies; ++i) {
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &capsuleShape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), place(i)));
        body->setAngularFactor(btVector3(0, 1, 0));
        world.addRigidBody(body.get());
        standing.push_back(std::move(body));
    }
    for (int i = 0; i < 50; ++i) world.stepSimulation(dt, 0);
    for (auto _ : state) {
        for (auto& body : standing) body->activate();
        world.stepSimulation(dt, 0);
    }
    for (auto& body : standing) world.removeRigidBody(body.get());
    world.removeRigidBody(&ground);
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(BM_PhysicsStepBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
