// The Arena without rendering: one whole frame with 20 gunmen, the attack helicopter and 6 cars on their
// loops, timed against the same arena with 20 melee enemies and nothing else moving, as a ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchScene.h"
#include "enemies/AdvancedEnemy.h"
#include "enemies/DestructableVehicle.h"
#include "enemies/EnhancedEnemy.h"
#include "levels/Level6.h"
#include "platform/core/Engine.h"
#include "platform/data/Assets.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"
#include "player/Player.h"

using namespace engine;

namespace {

constexpr float frame = 1.0f / 60.0f;

enum class Crowd { Gunmen, Melee };

// The Arena with the systems of a real run: the hero cannot die (a death would slow the clock to 0.001), the
// opening shot is left out, and 20 enemies stand in a ring 8 to 16 m round the hero. With gunmen the helicopter
// flies and six cars lap the two loops; with melee enemies both wait switched off.
struct Arena : bench::ShippedScene {
    explicit Arena(Crowd crowd) : ShippedScene("Arena") {
        Engine& e = *engine;
        e.find("Intro")->setActive(false);
        e.runFrames(2, frame);  // the hub's start puts on the hero's skin, with its health
        e.find("Hero")->getComponent<game::Player>()->SetMaxHp(1e9f);
        for (const char* path : {"Enemies/Goon", "Enemies/Pistol Gunman", "Enemies/Rifle Gunman"})
            e.find(path)->setActive(false);
        const Vec3 hero = e.find("Hero")->transform().position();
        const auto pistol = e.assets().get<Template>("PistolGunman");
        const auto rifle = e.assets().get<Template>("RifleGunman");
        const auto melee = e.assets().get<Template>("MeleeEnemy");
        for (int i = 0; i < 20; ++i) {
            const float angle = static_cast<float>(i) * 0.314159f;
            const float radius = 8.0f + static_cast<float>(i % 5) * 2.0f;
            const Vec3 at = hero + Vec3(std::sin(angle) * radius, 0, std::cos(angle) * radius);
            const Template& kind = crowd == Crowd::Melee ? *melee : (i % 2 ? *rifle : *pistol);
            SceneObject& enemy = e.instantiate(kind, at, math::lookRotation(hero - at));
            if (auto* agent = enemy.getComponent<NavMeshAgent>()) agent->warp(at);
        }
        if (crowd == Crowd::Melee) {
            e.find("Sky")->setActive(false);
            e.find("Chase")->setActive(false);
            return;
        }
        sendCars(e);
    }
    // The level's two cars and four more, spread round the two loops.
    static void sendCars(Engine& e) {
        game::Level6& chase = *e.find("Chase")->getComponent<game::Level6>();
        const auto car = e.assets().get<Template>("GetawayCar");
        std::vector<game::DestructableVehicle*> cars;
        for (auto& c : chase.cars) cars.push_back(c.get());
        for (int i = 0; i < 4; ++i)
            cars.push_back(e.instantiate(*car, &e.find("Chase/Cars")->transform()).getComponent<game::DestructableVehicle>());
        for (std::size_t i = 0; i < cars.size(); ++i) {
            SplinePath* loop = chase.paths[i % 2].get();
            cars[i]->object().setActive(true);
            cars[i]->SetPath(loop);
            cars[i]->spline->distance = loop->length() * static_cast<float>(i / 2) / 3;
            cars[i]->Go();
        }
    }
};

double medianFrameSeconds(Engine& e, int runs, int frames) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> perFrame;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        e.runFrames(frames, frame);
        perFrame.push_back(std::chrono::duration<double>(Clock::now() - t0).count() / frames);
    }
    std::sort(perFrame.begin(), perFrame.end());
    return perFrame[perFrame.size() / 2];
}

void BM_ArenaFrameGunmenHelicopterCars(benchmark::State& state) {
    Arena gunmen(Crowd::Gunmen);
    Arena melee(Crowd::Melee);
    gunmen.engine->runFrames(120, frame);
    melee.engine->runFrames(120, frame);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        ours = medianFrameSeconds(*gunmen.engine, 5, 120);
        baseline = medianFrameSeconds(*melee.engine, 5, 120);
        state.SetIterationTime(ours);
    }
    int seeing = 0;
    for (auto* a : gunmen.engine->findObjectsOfType<game::AdvancedEnemy>()) seeing += a->canSeePlayer && !a->isInMeleeRange;
    state.counters["pistols_shooting"] = seeing;  // all ten, and all ten riflemen, once they have closed in
    int rifles = 0;
    for (auto* r : gunmen.engine->findObjectsOfType<game::EnhancedEnemy>()) rifles += r->stateMachine.currentState == &r->shootState;
    state.counters["rifles_shooting"] = rifles;
    state.counters["gunmen_frame_us"] = ours * 1e6;
    state.counters["melee_frame_us"] = baseline * 1e6;
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
}
BENCHMARK(BM_ArenaFrameGunmenHelicopterCars)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3);

}  // namespace
