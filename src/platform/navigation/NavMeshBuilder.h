#pragma once
// Voxelises triangle soup into a tiled navigation mesh with Recast (used by NavMesh).
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshSource.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshData = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// World-space triangles; each triangle is walkable (where its slope allows) or an obstacle.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle
    std::vector<bool> walkable;   // one per triangle

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(walkable.size()); }
    int addVertex(const Vec3& v);
    void addTriangle(int a, int b, int c, bool isWalkable);
};

struct NavMeshBuildResult {
    NavMeshData mesh;    // null when nothing walkable came out or the build failed
    std::string error;   // why the build failed; empty for an empty but sound build
};

// "" when the settings can be built with, otherwise what is wrong with them.
std::string checkBuildSettings(const NavMeshBuildSettings& settings);
NavMeshBuildResult buildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

}  // namespace engine
