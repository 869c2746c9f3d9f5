// Animation: one frame of 30 humanoid rigs playing the hero controller.
#include <benchmark/benchmark.h>

#include "GameTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"

using namespace engine;

namespace {

void BM_HeroAnimators(benchmark::State& state) {
    game::registerTypes();
    Engine engine(ProjectSettings::load(std::filesystem::path(SKYLINE_ASSET_DIR) / "project.json"), SKYLINE_ASSET_DIR);
    engine.log().setEcho(false);
    auto& system = engine.addSystem<AnimatorSystem>();
    const int n = static_cast<int>(state.range(0));
    const auto rig = engine.assets().get<Template>("HumanoidRig");
    for (int i = 0; i < n; ++i) {
        SceneObject& hero = engine.instantiate(*rig, Vec3(static_cast<float>(i) * 2, 0, 0), Quat(1, 0, 0, 0));
        Animator& a = *hero.getComponent<Animator>();
        // Every rig mid-blend on the base layer and aiming on the upper layer: the most work per frame.
        a.setFloat("Speed", 0.15f + 0.8f * static_cast<float>(i) / static_cast<float>(n));
        a.setBool("Aim", i % 2 == 0);
    }
    engine.runFrames(30, 1 / 60.0f);
    for (auto _ : state) system.animate(engine);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeroAnimators)->Arg(30);

}  // namespace
