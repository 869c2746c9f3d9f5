// Each level of Gameplay played by the autoplay pilot without rendering, in this process but set up exactly as
// the program does for `--headless --autoplay-level N`: the median, 99th percentile and worst frame of the whole
// run, and the game time it took. A level the pilot cannot finish yet still runs to its failure, or to the
// benchmark's cap of game time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "BenchScene.h"
#include "app/App.h"

namespace {

constexpr int capSeconds = 240;  // well past the finished levels' run times, short enough for the whole bench
constexpr int framesPerSecond = 60;

void BM_AutoplayLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    nlohmann::json report;
    int status = 0;
    for (auto _ : state) {
        bench::TempDir dir;
        const auto reportFile = dir.path / "frames.json";
        std::ostringstream out, err;
        const auto parsed = app::parseArguments({"--headless", "--autoplay-level", std::to_string(level), "--frames",
                                                 std::to_string(capSeconds * framesPerSecond), "--data-dir",
                                                 dir.path.string(), "--perf-report", reportFile.string()},
                                                out, err);
        if (!parsed.options) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        status = app::run(*parsed.options, err);
        std::ifstream in(reportFile);
        if (!in) {
            state.SkipWithError(("no frame-time report: " + err.str()).c_str());
            return;
        }
        report = nlohmann::json::parse(in);
    }
    const auto& frame = report["phases"]["frame"];
    state.counters["median_ms"] = frame.value("median", 0.0);
    state.counters["p99_ms"] = frame.value("p99", 0.0);
    state.counters["worst_ms"] = frame.value("worst", 0.0);
    state.counters["worst_frame"] = frame.value("worstFrame", 0.0);
    // Without the first frame, which starts the whole Gameplay scene.
    const auto& later = report["frameAfterFirst"];
    state.counters["later_p99_ms"] = later.value("p99", 0.0);
    state.counters["later_worst_ms"] = later.value("worst", 0.0);
    state.counters["later_worst_frame"] = later.value("worstFrame", 0.0);
    state.counters["game_s"] = report.value("frames", 0.0) / framesPerSecond;
    state.counters["complete"] = status == app::exitOk;
}
BENCHMARK(BM_AutoplayLevel)->DenseRange(0, 9)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
