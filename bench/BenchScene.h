#pragma once
// What the benchmarks over the shipped game share: the tests' throw-away folder, a shipped scene loaded with the
// systems of a real run over a throw-away settings file, and two implementations of one step timed side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "GameTypes.h"
#include "app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "support/TempDir.h"

namespace bench {

using test::TempDir;

// A shipped scene with the systems of a real run (no ads) over a throw-away settings file, loaded and not yet
// stepped. The members go in reverse: the engine, whose tear-down still writes settings, before the store.
struct ShippedScene {
    TempDir dir;
    std::unique_ptr<engine::StoredSettings> store;
    std::unique_ptr<engine::Engine> engine;

    explicit ShippedScene(const std::string& scene) {
        game::registerTypes();
        store = engine::StoredSettings::open(dir.path / engine::StoredSettings::fileName);
        const std::filesystem::path assets = SKYLINE_ASSET_DIR;
        engine = std::make_unique<engine::Engine>(engine::ProjectSettings::load(assets / "project.json"), assets);
        engine->log().setEcho(false);
        engine->setSettings(store.get());
        app::addSystems(*engine, {engine::AdMode::None, "", true});
        engine->scenes().loadNow(scene);
    }
};

// Times `ours` against `bare`, one step of each an iteration; the iteration's time is ours, and the counters
// are the bare step's mean (`bare_us`) and ours over it (`ratio`). The two sides' data do not fit the cache
// together, so whichever steps first finds its own evicted: they take turns at going first.
inline void timeSideBySide(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& bare) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    double oursTotal = 0, bareTotal = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        double oursTime = 0;
        for (int turn = 0; turn < 2; ++turn) {
            const auto t0 = Clock::now();
            if (oursFirst == (turn == 0)) {
                ours();
                oursTime = seconds(t0);
            } else {
                bare();
                bareTotal += seconds(t0);
            }
        }
        oursFirst = !oursFirst;
        oursTotal += oursTime;
        state.SetIterationTime(oursTime);
    }
    state.counters["bare_us"] = bareTotal / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ratio"] = bareTotal > 0 ? oursTotal / bareTotal : 0;
}

}  // namespace bench
