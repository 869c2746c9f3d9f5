#pragma once
// Small navigation scenes built in code: a floor, walls and agents.
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "support/Probe.h"

namespace test {

struct NavFixture {
    TestEngine e;
    NavMesh& nav = e.addSystem<NavMesh>(e);

    // A box whose centre is `position` and whose extent is `size`.
    NavMeshSource& box(const char* name, Vec3 position, Vec3 size, NavMeshArea area = NavMeshArea::Walkable) {
        SceneObject& o = e.instantiateEmpty(name);
        o.transform().setPosition(position);
        auto& s = o.addComponent<NavMeshSource>();
        s.size = size;
        s.area = area;
        return s;
    }
    // A floor of `width` by `depth` metres whose top is at y = 0, centred on the origin.
    NavMeshSource& floor(float width = 20, float depth = 20) { return box("Floor", {0, -0.5f, 0}, {width, 1, depth}); }
    // An obstacle wall along x at z = 0, from x = `fromX` to x = `toX`, 3 m high.
    NavMeshSource& wall(float fromX, float toX) {
        return box("Wall", {(fromX + toX) / 2, 1.5f, 0}, {toX - fromX, 3, 1}, NavMeshArea::Obstacle);
    }
    NavMeshAgent& agent(const char* name, Vec3 position) {
        SceneObject& o = e.instantiateEmpty(name);
        o.transform().setPosition(position);
        return o.addComponent<NavMeshAgent>();
    }
    // Runs frames until `done` holds or `limit` frames have passed; the frames it took, or -1.
    template <class Done>
    int runUntil(Done done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            e.frames(1);
            if (done()) return i;
        }
        return -1;
    }
};

inline float flatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

inline float pathLength(const NavMeshPath& path) {
    float sum = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) sum += glm::distance(path.corners[i - 1], path.corners[i]);
    return sum;
}

}  // namespace test
