#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSource.h"

class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine {

class NavMeshAgent;

// A point on the navigation mesh found by a query, with the distance from the query's point (for a ray:
// along the ray) and, for a ray, the normal of the edge it ran into.
struct NavMeshHit {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// The corners of a path from its start to its end. A partial path ends at the reachable point nearest the
// goal. Reusing one path object keeps queries free of allocation.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners;
};

// The navigation mesh of the live scenes and the crowd of agents walking on it. The mesh is built from
// every active NavMeshSource when a scene is activated (or by `build`); the crowd moves once per frame,
// after the update pass.
class NavMesh : public EngineSystem {
public:
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    // Rebuilds the mesh from the live scenes' sources and settings; false when nothing walkable came out
    // (queries then find nothing and agents stand off the mesh). Agents rejoin the new mesh where they are.
    bool build();
    // Where built meshes are kept between runs (see NavMeshCache); empty, the default, builds every time.
    void setCacheDirectory(std::filesystem::path directory) { cacheDirectory_ = std::move(directory); }
    bool hasMesh() const { return navMesh_ != nullptr; }
    const NavMeshBuildSettings& settings() const { return settings_; }

    // The point on the mesh nearest `point`, if one lies within `maxDistance`.
    std::optional<NavMeshHit> samplePosition(const Vec3& point, float maxDistance) const;
    // The corners from `from` to `to`, both snapped onto the mesh; false (status Invalid) when either end is
    // not near the mesh.
    bool findPath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
    // Walks a ray over the mesh surface from `from` towards `to`; the hit where it meets an edge of the mesh,
    // or nothing when the way is clear. A start off the mesh is a hit at the start.
    std::optional<NavMeshHit> raycast(const Vec3& from, const Vec3& to) const;

    void afterUpdate(Engine& engine) override;
    void sceneActivated(Engine& engine, Scene& scene) override;

    // ---- for NavMeshAgent ----
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    // Puts the agent in the crowd at the mesh point nearest `position` (its object moves with the next
    // crowd update); false when there is none.
    bool placeAgent(NavMeshAgent& agent, const Vec3& position);
    bool setAgentDestination(NavMeshAgent& agent, const Vec3& point);
    void resetAgentPath(NavMeshAgent& agent);
    void moveAgentTo(NavMeshAgent& agent, const Vec3& position);
    const dtCrowdAgent* crowdAgent(const NavMeshAgent& agent) const;
    float remainingDistance(const NavMeshAgent& agent) const;

private:
    struct Deleters {
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    void resetCrowd(int capacity);
    float crowdSpeed(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent) const;
    void syncParameters(NavMeshAgent& agent);
    void applyMove(NavMeshAgent& agent, float dt);
    bool nearestPoint(const Vec3& point, const Vec3& halfExtents, unsigned int& ref, Vec3& nearest) const;
    Vec3 placementExtents(const NavMeshAgent& agent) const;
    const dtQueryFilter& filter() const;

    Engine& engine_;
    NavMeshBuildSettings settings_;
    std::filesystem::path cacheDirectory_;
    NavMeshData navMesh_;
    std::unique_ptr<dtNavMeshQuery, Deleters> query_;
    std::unique_ptr<dtCrowd, Deleters> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 64;
    std::vector<NavMeshAgent*> agents_;
    mutable std::vector<unsigned int> polys_;  // scratch for path queries
    mutable std::vector<float> straight_;      // scratch for straight paths
};

}  // namespace engine
