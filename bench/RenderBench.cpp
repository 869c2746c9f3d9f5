// Whole frames in a window at 1280 x 720: the engine's step with the renderer's draw, finished and swapped.
// Needs a display; without a GPU run it under a virtual one with Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/skyline_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "BenchScene.h"
#include "GameTypes.h"
#include "app/Controls.h"
#include "app/Pilot.h"
#include "app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputFeed.h"
#include "platform/navigation/NavMesh.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/settings/StoredSettings.h"

using namespace engine;
using json = nlohmann::json;

namespace {

const std::filesystem::path assets = SKYLINE_ASSET_DIR;

json box(int i, Random& random) {
    const float x = static_cast<float>(i % 50) * 3 - 75, z = static_cast<float>(i / 50) * 3 + 10;
    const float h = random.range(0.5f, 4.0f);
    return {{"name", "Box " + std::to_string(i)},
            {"transform", {{"position", {x, h / 2, z}}, {"rotation", {0, random.range(0.0f, 90.0f), 0}}, {"scale", {1.5, h, 1.5}}}},
            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", "Box"}},
                                        {{"type", "MeshRenderer"},
                                         {"material", {{"color", {random.value(), random.value(), random.value()}}}}}})}};
}

json hud() {
    auto element = [](const char* name, json rect, json graphic) {
        rect["type"] = "RectTransform";
        return json{{"name", name}, {"components", json::array({rect, graphic})}};
    };
    return {{"name", "Hud"},
            {"components", json::array({{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}})},
            {"children",
             json::array({element("Health", {{"anchorMin", {0, 1}}, {"anchorMax", {0, 1}}, {"pivot", {0, 1}},
                                             {"anchoredPosition", {40, -40}}, {"sizeDelta", {500, 40}}},
                                  {{"type", "Image"}, {"sprite", "bar"}, {"color", {0.9, 0.2, 0.2}}, {"filled", true},
                                   {"fillAmount", 0.7}}),
                          element("Panel", {{"anchorMin", {1, 0}}, {"anchorMax", {1, 0}}, {"pivot", {1, 0}},
                                            {"anchoredPosition", {-40, 40}}, {"sizeDelta", {420, 260}}},
                                  {{"type", "Image"}, {"sprite", "panel"}}),
                          element("Aim", {{"sizeDelta", {64, 64}}}, {{"type", "Image"}, {"sprite", "crosshair"}}),
                          element("Goal", {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}},
                                           {"anchoredPosition", {0, -30}}, {"sizeDelta", {1200, 80}}},
                                  {{"type", "Text"}, {"text", "Reach the plaza before the countdown ends"},
                                   {"fontSize", 44}, {"color", {1, 1, 1}}}),
                          element("Cash", {{"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}},
                                           {"anchoredPosition", {-40, -40}}, {"sizeDelta", {400, 60}}},
                                  {{"type", "Text"}, {"text", "$ 12,450"}, {"fontSize", 48}, {"color", {1, 0.9, 0.3}},
                                   {"alignment", "MiddleRight"}})})}};
}

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    state.SkipWithError("needs a display: run under xvfb-run");
    return false;
}

void measureFrames(benchmark::State& state, Engine& e, Renderer& renderer) {
    for (int i = 0; i < 5; ++i) e.step(1 / 60.0f);
    for (auto _ : state) {
        e.step(1 / 60.0f);
        glFinish();
        renderer.window().swap();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mesh_draws"] = renderer.meshDrawCalls();
    state.counters["triangles"] = static_cast<double>(renderer.trianglesSent());
}

void runFrames(benchmark::State& state, const json& scene) {
    if (!haveDisplay(state)) return;
    game::registerTypes();
    Engine e(ProjectSettings::load(assets / "project.json"), assets);
    e.log().setEcho(false);
    WindowSettings window;
    window.vsync = false;
    Renderer& renderer = addRenderer(e, window);
    auto built = std::make_unique<Scene>(e, "bench");
    SceneLoader(e).buildScene(scene, "bench.json", *built);
    e.activateScene(std::move(built));
    measureFrames(state, e, renderer);
}

json sceneAround(json content) {
    json objects = json::array(
        {{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"transform", {{"position", {0, 25, -40}}, {"rotation", {25, 0, 0}}}},
          {"components", json::array({{{"type", "Camera"}, {"farClipPlane", 1500}}})}},
         {{"name", "Sun"}, {"transform", {{"rotation", {45, -30, 0}}}}, {"components", json::array({{{"type", "Light"}}})}},
         {{"name", "Air"}, {"components", json::array({{{"type", "RenderSettings"}}})}},
         hud()});
    for (auto& o : content) objects.push_back(o);
    return {{"objects", objects}};
}

// 2,000 lit boxes of random colours and heights in one instanced batch, with a HUD over them.
void BM_RenderBoxes(benchmark::State& state) {
    Random random(3);
    json boxes = json::array();
    for (int i = 0; i < 2000; ++i) boxes.push_back(box(i, random));
    runFrames(state, sceneAround(boxes));
}
BENCHMARK(BM_RenderBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped city from above its plaza, with the same HUD.
void BM_RenderCity(benchmark::State& state) {
    runFrames(state, sceneAround(json::array({{{"template", "City"}}})));
}
BENCHMARK(BM_RenderCity)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shipped scene as the program runs it (every engine system and the HUD). The budget: 60 fps at 1280 x 720
// on two cores of Mesa's software renderer:
//   taskset -c 0,1 env LP_NUM_THREADS=2 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/bench/skyline_bench --benchmark_filter=Sandbox   (one command line)
struct ShippedRun {
    const char* scene;
    ShadowQuality shadows = ShadowQuality::High;
    int level = 0;      // the Gameplay level, stored under "Level" before the scene loads
    int playFirst = 0;  // frames the autoplay pilot plays without drawing before the measured ones, where it goes on
    bool occlusionCulling = true;
};

// Each process keeps its own settings (benches may run side by side) and one navigation cache for all its runs,
// so a repetition does not build the scene's navigation mesh again; removed at exit.
const std::filesystem::path& benchDirectory() {
    static const bench::TempDir directory;
    return directory.path;
}

void runShippedScene(benchmark::State& state, const ShippedRun& run) {
    if (!haveDisplay(state)) return;
    game::registerTypes();
    const auto dataDir = benchDirectory() / "settings";
    std::filesystem::remove_all(dataDir);
    auto settings = StoredSettings::open(dataDir / StoredSettings::fileName);
    settings->setInt("Level", run.level);
    Engine e(ProjectSettings::load(assets / "project.json"), assets);
    e.log().setEcho(false);
    e.setSettings(settings.get());
    app::addSystems(e, {});
    e.system<NavMesh>()->setCacheDirectory(benchDirectory() / "cache");
    InputFeed feed(e);
    if (run.playFirst > 0) {
        app::applyControls(e, app::ControlsConfig{});
        e.addSystem<app::Pilot>(app::PilotPlan{.level = run.level}).useFeed(feed);
    }
    e.scenes().loadNow(run.scene);
    for (int i = 0; i < run.playFirst; ++i) e.step(1 / 60.0f);
    WindowSettings window;
    window.vsync = false;
    Renderer& renderer = addRenderer(e, window);
    renderer.setShadowQuality(run.shadows);
    renderer.setOcclusionCulling(run.occlusionCulling);
    measureFrames(state, e, renderer);
    state.counters["occluded"] = renderer.occludedMeshes();
}

// The Sandbox: the hero, enemies and fires in a small arena.
void BM_RenderSandbox(benchmark::State& state) { runShippedScene(state, {"Sandbox"}); }
BENCHMARK(BM_RenderSandbox)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Gameplay scene at the start of the first level: the city, the hero and the mission's HUD, with the
// shadows off (0), low (1) and high (2).
void BM_RenderGameplay(benchmark::State& state) {
    runShippedScene(state, {"Gameplay", static_cast<ShadowQuality>(state.range(0))});
}
BENCHMARK(BM_RenderGameplay)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level of Gameplay (first argument) played by the autoplay pilot for a number of frames (second) before the
// 120 measured ones, with the shadows high. Level 1 is the heaviest level played in the window, and its frames
// from 300 on the heaviest of it: the hero flies up the towers to the rooftop beacon, with motion blur. Levels 5
// and 9 are the heaviest in the autoplay's windowed runs: fights with smoke, fire and beams.
void BM_RenderLevel(benchmark::State& state) {
    runShippedScene(state, {"Gameplay", ShadowQuality::High, static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
}
BENCHMARK(BM_RenderLevel)->Args({1, 300})->Args({5, 300})->Args({9, 300})->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frames without the occlusion culling, to weigh what it saves against what it costs.
void BM_RenderLevelUnculled(benchmark::State& state) {
    runShippedScene(state, {"Gameplay", ShadowQuality::High, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false});
}
BENCHMARK(BM_RenderLevelUnculled)->Args({1, 300})->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
