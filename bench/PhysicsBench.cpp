// Physics: one step of a ground and 20 standing capsule bodies through our components, timed side by side with
// a bare copy of the Bullet world they built; `ratio` is what the components cost on top of Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "BareWorld.h"
#include "BenchScene.h"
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
Vec3 place(int i) { return {2.0f * static_cast<float>(i % 5), height / 2, 2.0f * static_cast<float>(i / 5)}; }

// Both worlds step side by side, every capsule woken before each step, as a busy scene keeps them.
void BM_PhysicsStep20Capsules(benchmark::State& state) {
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
        o.transform().setPosition(place(i));
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(radius);
        capsule.setHeight(height);
        auto& rb = o.addComponent<Rigidbody>();
        rb.setFreezeRotation({true, false, true});
        o.setActive(true);
        standing.push_back(&rb);
    }
    for (int i = 0; i < 50; ++i) world.physicsStep(engine, dt);
    bench::BareWorld bare(world.bulletWorld());
    for (int i = 0; i < 10; ++i) bare.step(dt);
    bench::timeSideBySide(
        state,
        [&] {
            for (Rigidbody* rb : standing) rb->wakeUp();
            world.physicsStep(engine, dt);
        },
        [&] {
            bare.wake();
            bare.step(dt);
        });
    bare.countWork(state, world.bulletWorld());
    state.SetItemsProcessed(state.iterations() * bodies);
}
BENCHMARK(BM_PhysicsStep20Capsules)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000)->Repetitions(3);

}  // namespace
