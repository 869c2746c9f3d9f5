#pragma once
// Triangle meshes: vertices, indices and bounds; the procedural primitives and mesh combining.
//
// Triangles wind counter-clockwise seen from the side their normals face, in the left-handed world; so
// cross(b - a, c - a) points against the normal.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color color;
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    Bounds bounds;
    // The same shape with half the segments (a quarter of a sphere's triangles), which the renderer draws while it is
    // small on screen; null for shapes without one. A coarse mesh may carry its own, which the renderer draws for
    // characters only a few pixels tall.
    std::shared_ptr<const Mesh> coarse;

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Recomputes the bounds from the vertices (all zero for an empty mesh).
    void recalculateBounds();
};

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane };

// The dimensions of a primitive. Box: `size`; plane: `size.x` by `size.z` facing +Y; sphere: `radius`;
// capsule and cylinder: `radius` and total `height` along Y. Every primitive is centred on the origin.
struct PrimitiveShape {
    PrimitiveType type = PrimitiveType::None;
    Vec3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    bool operator==(const PrimitiveShape&) const = default;
};

Mesh makeBox(Vec3 size);
Mesh makeSphere(float radius, int segments = 24, int rings = 16);
// `height` is the whole length, caps included; a height below 2 * radius gives a sphere.
Mesh makeCapsule(float radius, float height, int segments = 24, int capRings = 8);
Mesh makeCylinder(float radius, float height, int segments = 24);
Mesh makePlane(Vec2 size, int subdivisions = 10);
Mesh makePrimitive(const PrimitiveShape& shape);

// One mesh for each distinct shape, shared by every user, so equal primitives draw as one batch. Round shapes
// carry a coarse version with half the segments and rings.
std::shared_ptr<const Mesh> sharedPrimitive(const PrimitiveShape& shape);

struct MeshPart {
    const Mesh* mesh;
    Mat4 transform;  // from the part's space into the combined mesh's space
};
// One mesh holding every part placed by its transform: normals follow the inverse transpose, and the
// triangles of mirrored parts are rewound so they still face outwards.
Mesh combineMeshes(std::span<const MeshPart> parts);

// A mesh stored as data: {"positions": [x, y, z, ...], "indices": [...], optional "normals", "uvs" and
// "colors" (flat lists of 3, 2 and 4 numbers per vertex)}. Without normals, each vertex gets the mean of its
// triangles' normals. Throws std::runtime_error naming the key that is wrong.
Mesh meshFromJson(const nlohmann::json& document);

}  // namespace engine
