// Navigation: one crowd update of 30 and of 128 agents walking through our components, timed side by side with
// a bare Detour crowd of as many agents with the same parameters on the same mesh.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "BenchScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"

using namespace engine;

namespace {

constexpr int rowLength = 30;
constexpr float frame = 1.0f / 60.0f;
// Agents walk between two rows 36 m apart; every 600 frames they turn round, so the crowd never comes to rest.
// Both runs take the same number of frames, so they time the same walk.
constexpr int framesPerLeg = 600;

struct Box {
    Vec3 center, size;
    bool walkable;
};
// A 40 m square with a few crates in the way.
const std::vector<Box> level = {
    {{0, -0.5f, 0}, {40, 1, 40}, true},   {{-8, 1, 0}, {4, 2, 2}, false},  {{6, 1, -4}, {3, 2, 3}, false},
    {{0, 1, 8}, {10, 2, 1}, false},      {{10, 1, 10}, {2, 2, 6}, false},
};

// Rows of 30, 1.5 m apart.
Vec3 start(int i) { return {-14.5f + i % rowLength, 0, -18 + 1.5f * (i / rowLength)}; }
Vec3 goal(int i, int leg) {
    const float z = 18 - 1.5f * (i / rowLength);
    return {14.5f - i % rowLength, 0, leg % 2 == 0 ? z : -z};
}

// A box's corners about its centre and its twelve triangles. Top faces only need to face up; the sides are
// walls whatever their winding.
Vec3 corner(const Box& b, int i) { return b.size * Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f); }
constexpr int boxTriangles[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 2, 3}, {0, 3, 1},
                                     {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};

// The same triangles the components are given, so both crowds walk one mesh polygon for polygon.
NavGeometry levelGeometry() {
    NavGeometry g;
    for (const Box& b : level) {
        const int first = g.vertexCount();
        for (int i = 0; i < 8; ++i) g.addVertex(corner(b, i) + b.center);
        for (auto& t : boxTriangles) g.addTriangle(first + t[0], first + t[1], first + t[2], b.walkable);
    }
    return g;
}

// Agents walking through our components.
struct ComponentCrowd {
    Engine engine;
    int agentCount;
    std::vector<NavMeshAgent*> agents;
    int frames = 0;

    explicit ComponentCrowd(int count) : agentCount(count) {
        engine.log().setEcho(false);
        auto& nav = engine.addSystem<NavMesh>(engine);
        for (const Box& b : level) {
            SceneObject& o = engine.instantiateEmpty("Box");
            o.transform().setPosition(b.center);
            auto& s = o.addComponent<NavMeshSource>();
            s.shape = NavMeshShape::Mesh;
            for (int i = 0; i < 8; ++i) s.vertices.push_back(corner(b, i));
            for (auto& t : boxTriangles) s.indices.insert(s.indices.end(), {t[0], t[1], t[2]});
            s.area = b.walkable ? NavMeshArea::Walkable : NavMeshArea::Obstacle;
        }
        nav.build();
        for (int i = 0; i < agentCount; ++i) {
            SceneObject& o = engine.instantiateEmpty("Agent");
            o.transform().setPosition(start(i));
            agents.push_back(&o.addComponent<NavMeshAgent>());
            agents.back()->setDestination(goal(i, 0));
        }
    }
    void step() {
        engine.step(frame);
        if (++frames % framesPerLeg == 0)
            for (int i = 0; i < agentCount; ++i) agents[static_cast<std::size_t>(i)]->setDestination(goal(i, frames / framesPerLeg));
    }
};

// The same agents on a bare Detour crowd with the same parameters on the same mesh.
struct BareCrowd {
    int agentCount;
    NavMeshBuildResult built = buildNavMesh(levelGeometry(), NavMeshBuildSettings{});
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd{dtAllocCrowd(), dtFreeCrowd};
    dtQueryFilter filter;
    int frames = 0;

    explicit BareCrowd(int count) : agentCount(count) {
        query->init(built.mesh.get(), 2048);
        crowd->init(agentCount, 0.5f, built.mesh.get());
        for (int i = 0; i < agentCount; ++i) {
            dtCrowdAgentParams p{};
            p.radius = 0.5f;
            p.height = 2;
            p.maxAcceleration = 8;
            p.maxSpeed = 3.5f;
            p.collisionQueryRange = p.radius * 12;
            p.pathOptimizationRange = p.radius * 30;
            p.separationWeight = 2;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                            DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            const Vec3 at = start(i);
            const int index = crowd->addAgent(&at.x, &p);
            request(index, goal(i, 0));
        }
    }
    void request(int agent, const Vec3& target) {
        const float extents[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float onMesh[3];
        query->findNearestPoly(&target.x, extents, &filter, &ref, onMesh);
        crowd->requestMoveTarget(agent, ref, onMesh);
    }
    void step() {
        crowd->update(frame, nullptr);
        if (++frames % framesPerLeg == 0)
            for (int i = 0; i < agentCount; ++i) request(i, goal(i, frames / framesPerLeg));
    }
};

// Both crowds take the same frames side by side; the time is ours, `ratio` is ours over Detour's alone.
void BM_CrowdUpdate(benchmark::State& state) {
    const int agentCount = static_cast<int>(state.range(0));
    ComponentCrowd ours(agentCount);
    BareCrowd bare(agentCount);
    bench::timeSideBySide(state, [&] { ours.step(); }, [&] { bare.step(); });
    state.SetItemsProcessed(state.iterations() * agentCount);
}
BENCHMARK(BM_CrowdUpdate)->Arg(30)->Arg(128)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(3 * framesPerLeg);

}  // namespace
