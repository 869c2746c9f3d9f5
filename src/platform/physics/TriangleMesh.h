#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Triangles as a vertex list and three indices per triangle. As an asset it is read from
// assets/meshes/<name>.json: {"vertices": [[x, y, z], ...], "indices": [i, j, k, ...]}.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine
