// The Sandbox scene without rendering: one whole frame of the hub, the hero and three melee enemies; and one
// physics step with 20 melee enemies, timed side by side with a bare copy of its Bullet world, as a ratio.
#include <benchmark/benchmark.h>

#include <vector>

#include "BareWorld.h"
#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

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

void BM_SandboxPhysicsStep20Enemies(benchmark::State& state) {
    bench::ShippedScene s("Sandbox");
    Engine& engine = *s.engine;
    // The parked vehicles cast their wheels' rays in our step only; the bare copy would have no wheels.
    if (SceneObject* vehicles = engine.find("Vehicles")) vehicles->setActive(false);
    const auto enemy = engine.assets().get<Template>("MeleeEnemy");
    for (int i = 0; i < 17; ++i)
        engine.instantiate(*enemy, Vec3(-12.0f + 3.0f * static_cast<float>(i % 9), 0, 26.0f + 3.0f * static_cast<float>(i / 9)),
                           Quat(1, 0, 0, 0));
    engine.runFrames(30, frame);
    PhysicsWorld& world = *engine.system<PhysicsWorld>();
    bench::BareWorld bare(world.bulletWorld());
    for (int i = 0; i < 10; ++i) bare.step(0.02f);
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
            bare.step(0.02f);
        });
    bare.countWork(state, world.bulletWorld());
    state.counters["objects"] = static_cast<double>(bare.objects.size());
}
BENCHMARK(BM_SandboxPhysicsStep20Enemies)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20000)->Repetitions(3);

}  // namespace
