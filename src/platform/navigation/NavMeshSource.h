#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

enum class NavMeshShape { Box, Mesh };
enum class NavMeshArea { Walkable, Obstacle };

// Static geometry for the navigation mesh: a box or a triangle mesh in the object's local space, placed by
// its transform when the mesh is built. Walkable geometry is walked on where its slope allows; obstacle
// geometry only blocks. Mesh triangles are wound clockwise seen from their walkable side (the engine's
// front-face convention).
class NavMeshSource : public Component {
public:
    NavMeshShape shape = NavMeshShape::Box;
    NavMeshArea area = NavMeshArea::Walkable;
    Vec3 size{1, 1, 1};
    Vec3 center{0, 0, 0};
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    static void describe(TypeBuilder<NavMeshSource>& t) {
        t.field("shape", &NavMeshSource::shape).field("area", &NavMeshSource::area).field("size", &NavMeshSource::size)
            .field("center", &NavMeshSource::center).field("vertices", &NavMeshSource::vertices)
            .field("indices", &NavMeshSource::indices);
    }
};

// How the navigation mesh is voxelised and for which agent: lengths in metres, the slope in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.2f;
};

// A scene's navigation-mesh settings; a scene without one is built with the defaults.
class NavMeshSettings : public Component, public NavMeshBuildSettings {
public:
    static void describe(TypeBuilder<NavMeshSettings>& t) {
        t.field<float>("agentRadius", &NavMeshSettings::agentRadius)
            .field<float>("agentHeight", &NavMeshSettings::agentHeight)
            .field<float>("agentMaxClimb", &NavMeshSettings::agentMaxClimb)
            .field<float>("agentMaxSlope", &NavMeshSettings::agentMaxSlope)
            .field<float>("cellSize", &NavMeshSettings::cellSize)
            .field<float>("cellHeight", &NavMeshSettings::cellHeight);
    }
};

}  // namespace engine
