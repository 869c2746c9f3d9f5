// Vehicles: one physics step of a ground and the shipped car, driving round in circles (four wheel rays,
// suspension, drive and tyre grip on top of the body) or parked and asleep.
#include <benchmark/benchmark.h>

#include "GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicles/CarController.h"

using namespace engine;

namespace {

constexpr float dt = 0.02f;

struct CarWorld {
    Engine engine{ProjectSettings{}, SKYLINE_ASSET_DIR};
    PhysicsWorld& world = engine.addSystem<PhysicsWorld>();
    TouchInput& input = engine.addSystem<TouchInput>();
    VirtualControls& controls = input.addSource<VirtualControls>();
    CarController* car = nullptr;

    CarWorld() {
        engine.log().setEcho(false);
        SceneObject& ground = engine.instantiateEmpty("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({300, 1, 300});
        car = engine.instantiate(*engine.assets().get<Template>("Car")).getComponent<CarController>();
    }
    void frames(int n) { engine.runFrames(n, dt); }
};

void BM_PhysicsStepDrivingCar(benchmark::State& state) {
    game::registerTypes();
    CarWorld w;
    w.car->canControl = true;
    w.car->maxSpeed = 40;
    w.controls.setAxis(Axis::Vertical, 1);
    w.controls.setAxis(Axis::Horizontal, 1);
    w.frames(200);  // up to speed, turning
    for (auto _ : state) {
        w.car->fixedUpdate();
        w.world.physicsStep(w.engine, dt);
    }
    state.counters["kmh"] = w.car->speed();
}
BENCHMARK(BM_PhysicsStepDrivingCar)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepParkedCar(benchmark::State& state) {
    game::registerTypes();
    CarWorld w;
    w.frames(250);  // settled and asleep
    for (auto _ : state) {
        w.car->fixedUpdate();
        w.world.physicsStep(w.engine, dt);
    }
}
BENCHMARK(BM_PhysicsStepParkedCar)->Unit(benchmark::kMicrosecond);

}  // namespace
