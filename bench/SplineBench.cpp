// The spline follower's update per object: many followers lapping one closed path, with a marker each.
#include <benchmark/benchmark.h>

#include "GameTypes.h"
#include "platform/core/Engine.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"

using namespace engine;

namespace {

// Times whole engine steps, so the figure also holds whatever else a step does, shared out over
// the followers.
void BM_SplineFollowerUpdate(benchmark::State& state) {
    game::registerTypes();
    Engine engine;
    SceneObject& route = engine.instantiateEmpty("Route");
    // The points and the closed flag are set while the route is inactive, so the path is complete
    // when it is switched on.
    route.setActive(false);
    auto& path = route.addComponent<SplinePath>();
    path.points = {{-40, 0, 40}, {0, 5, 60}, {40, 0, 40}, {60, 10, 0}, {40, 0, -40}, {0, 5, -60}, {-40, 0, -40}, {-60, 10, 0}};
    path.closed = true;
    route.setActive(true);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& follower = engine.instantiateEmpty("Follower").addComponent<SplineFollower>();
        follower.path = &path;
        // Speeds run from 8 to 14 in a cycle of seven.
        follower.speed = 8 + static_cast<float>(i % 7);
        // Spreads the followers evenly over one lap: of 1000, number 250 starts a quarter of the
        // way round.
        follower.distance = static_cast<float>(i) * path.length() / static_cast<float>(n);
        follower.markers.resize(1);
        follower.markers[0].point = 3;
    }
    // One step outside the timing takes the first frame's extra work.
    engine.step(1 / 60.0f);
    for (auto _ : state) engine.step(1 / 60.0f);
    // The rate is follower updates per second; kInvert turns it into seconds per update.
    state.counters["ns_per_follower"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SplineFollowerUpdate)->Arg(1000);

}  // namespace
