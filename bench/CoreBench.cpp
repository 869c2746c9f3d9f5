// Engine core: one frame of many updating components, many waiting routines, and a large scene load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TypeRegistry.h"

using namespace engine;

namespace {

// Fills an engine with thousands of small components and times either single steps or a whole
// scene load. Spinner carries the plain update work and also serves as the component type written
// into the generated scene file. Waiter only holds a count, which two endless routines raise: one
// sleeps through long waits, the other resumes each frame.
struct Spinner : Component {
    float angle = 0;
    float speed = 1;
    void update() override { angle += speed * time().deltaTime; }
    static void describe(TypeBuilder<Spinner>& t) { t.field("angle", &Spinner::angle).field("speed", &Spinner::speed); }
};

struct Waiter : Component {
    int wakes = 0;
};

// At 1/60 s a step, 1000 s is about 60,000 steps, so before that a timed step only checks the
// routine and does not resume it. The reference is kept across waits, so the Waiter must outlive
// its routine.
Routine waitForever(Waiter& w) {
    for (;;) {
        co_await WaitForSeconds{1000.0f};
        ++w.wakes;
    }
}

Routine everyFrame(Waiter& w) {
    for (;;) {
        co_await NextFrame{};
        ++w.wakes;
    }
}

void BM_UpdateFrame(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.instantiateEmpty("o").addComponent<Spinner>();
    // Keeps work done only on the components' first frame out of the timing.
    engine.step(1 / 60.0f);
    for (auto _ : state) engine.step(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // Rate divides the updates by the elapsed time and invert turns that into seconds per update:
    // 10,000 updates in 50 µs give 5e-9, printed as 5n.
    state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateFrame)->Arg(10000);

// Routines that are waiting but not due: the cost of checking them each frame.
void BM_WaitingRoutines(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = engine.instantiateEmpty("o").addComponent<Waiter>();
        w.startRoutine(waitForever(w));
    }
    for (auto _ : state) engine.step(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000);

// Routines resumed every frame.
void BM_ResumeRoutines(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& w = engine.instantiateEmpty("o").addComponent<Waiter>();
        w.startRoutine(everyFrame(w));
    }
    for (auto _ : state) engine.step(1 / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000);

std::filesystem::path writeBigScene(int objects) {
    nlohmann::json doc;
    auto& list = doc["objects"] = nlohmann::json::array();
    // Each block is a parent with four children, so 5000 objects make 1000 blocks; a remainder
    // below five is dropped.
    for (int i = 0; i < objects / 5; ++i) {
        nlohmann::json parent = {{"name", "Block" + std::to_string(i)},
                                 {"transform", {{"position", {i, 0, i * 2}}, {"rotation", {0, i % 360, 0}}}},
                                 {"components", {{{"type", "Spinner"}, {"speed", 2.5}}}}};
        for (int c = 0; c < 4; ++c)
            parent["children"].push_back({{"name", "Part" + std::to_string(c)},
                                          {"transform", {{"position", {c, 1, 0}}, {"scale", {1, 2, 1}}}},
                                          {"components", {{{"type", "Spinner"}, {"angle", c}}}}});
        list.push_back(std::move(parent));
    }
    const auto file = std::filesystem::temp_directory_path() / "skyline-bench-scene.json";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << doc.dump();
    return file;
}

void BM_LoadScene(benchmark::State& state) {
    game::registerTypes();
    // The scene file names its components "Spinner", so the type must be registered under that
    // name before the load.
    TypeRegistry::global().add<Spinner>("Spinner");
    const auto file = writeBigScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new engine each iteration means its construction and tear-down are timed along with
        // the load.
        Engine engine;
        engine.scenes().loadFileNow(file);
        benchmark::DoNotOptimize(engine.activeScene().objectCount());
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines the program's main, which runs the benchmarks registered in every linked source file, so
// a second one would clash at link time.
BENCHMARK_MAIN();
