/*
 * Turns triangles into a tiled Detour mesh. buildNavMesh checks the settings, marks the triangles
 * that can be walked on, cuts the bounds into square tiles and runs buildTile on each. The mesh
 * object is created only after all tiles are built, because its parameters need the largest
 * polygon count among them. Until Detour accepts a tile, its bytes belong to this code. Input
 * without walkable ground gives neither a mesh nor an error.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Tiles keep each piece of the build small and lift the 65535-vertex limit of a single Detour tile.
constexpr int tileCells = 128;
// A polygon reference has 32 bits; at least 10 of them must stay for Detour's salt.
constexpr int referenceBitsForTilesAndPolygons = 22;

// One overload per Recast type, so each early return in buildTile frees whatever was allocated up
// to then.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Recast reports problems through its context; keep the first error for the build's message.
class BuildContext : public rcContext {
public:
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

struct TileData {
    unsigned char* data = nullptr;  // Detour's allocation; handed to the mesh or freed
    int size = 0;
    int x = 0, z = 0;
    int polygons = 0;
};

// Frees the tiles still held when buildNavMesh returns early. A tile the mesh has taken over must
// have its `data` set to null, or it would be freed twice.
struct TileDataList {
    std::vector<TileData> tiles;
    ~TileDataList() {
        for (TileData& t : tiles)
            if (t.data) dtFree(t.data);
    }
};

// The smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 or 1 gives 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// For the powers of two passed here this is the exact bit count: 1 gives 0, 128 gives 7.
int log2Floor(int v) {
    int bits = 0;
    while ((1 << (bits + 1)) <= v) ++bits;
    return bits;
}

// Voxels round a surface up to the top of its cell, so a floor lying on a cell boundary would come out a
// whole cell high. The cells start half a cell low and the result is lowered by as much: surfaces a whole
// number of cells above the lowest geometry come out exact, any other within half a cell.
void lowerByHalfACell(rcPolyMesh& polys, rcPolyMeshDetail& detail) {
    const float half = polys.ch / 2;
    polys.bmin[1] -= half;
    polys.bmax[1] -= half;
    // Polygon vertices are stored in cells relative to bmin and moved with it above; detail
    // vertices are world positions, so each height is lowered by itself.
    for (int i = 0; i < detail.nverts; ++i) detail.verts[3 * i + 1] -= half;
}

rcConfig tileConfig(const NavMeshBuildSettings& s) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never makes the agent smaller
    // or more able than it is. The defaults give 10 cells of height, 2 of climb and 3 of radius
    // (0.5 / 0.2 = 2.5).
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    c.maxSimplificationError = 1.3f;
    // Region areas count cells: an isolated region under 64 cells is dropped, and one under 400 is
    // merged into a neighbour where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = s.cellSize * 6.0f;
    c.detailSampleMaxError = s.cellHeight;
    c.tileSize = tileCells;
    // The border lets a tile see the geometry just past its edge, so erosion by the radius comes
    // out the same on both sides of a seam. The defaults give 3 + 3 = 6 cells, and a grid 128 + 12
    // = 140 cells wide.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + 2 * c.borderSize;
    c.height = c.width;
    return c;
}

// Builds one tile whose cells start at (x, z) tiles from `origin`; an empty tile gives no data.
bool buildTile(BuildContext& ctx, const NavGeometry& g, const std::vector<unsigned char>& areas,
               const NavMeshBuildSettings& s, const float* boundsMin, const float* boundsMax, int x, int z,
               TileData& out) {
    rcConfig c = tileConfig(s);
    const float tileWidth = static_cast<float>(c.tileSize) * c.cs;
    const float border = static_cast<float>(c.borderSize) * c.cs;
    // With the defaults a tile is 25.6 m wide and its border 1.2 m, so tile 1 covers 24.4 to 52.4
    // m from the origin: 28 m, or the 140 cells of c.width.
    c.bmin[0] = boundsMin[0] + static_cast<float>(x) * tileWidth - border;
    c.bmin[1] = boundsMin[1] - c.ch / 2;  // see lowerByHalfACell
    c.bmin[2] = boundsMin[2] + static_cast<float>(z) * tileWidth - border;
    c.bmax[0] = boundsMin[0] + static_cast<float>(x + 1) * tileWidth + border;
    c.bmax[1] = boundsMax[1];
    c.bmax[2] = boundsMin[2] + static_cast<float>(z + 1) * tileWidth + border;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), g.triangles.data(), areas.data(),
                              g.triangleCount(), *solid, c.walkableClimb))
        return false;
    // The order matters: the first filter makes low obstacles such as kerbs walkable again, and
    // the next two then take away ledges and places with too little headroom, including any just
    // restored.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *compact)) return false;
    // The compact field replaces the solid one from here on, so its memory is released before the
    // next steps allocate theirs.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so the agent can later be treated as a
    // point. The distance field must be computed after this, and the regions are grown from it.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *compact)) return false;
    if (!rcBuildDistanceField(&ctx, *compact)) return false;
    if (!rcBuildRegions(&ctx, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) return false;

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours)) return false;
    // Success with `out.data` still null is how an empty tile is told to buildNavMesh.
    if (contours->nconts == 0) return true;
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *polys)) return false;
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, c.detailSampleDist, c.detailSampleMaxError, *detail))
        return false;
    if (polys->npolys == 0) return true;
    // Must follow the detail step, which samples heights from `compact` at the old origin, and
    // precede the copying of the bounds below.
    lowerByHalfACell(*polys, *detail);
    // Detour's default filter passes polygons with any flag set.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_NULL_AREA ? 0 : 1;

    dtNavMeshCreateParams p{};
    p.verts = polys->verts;
    p.vertCount = polys->nverts;
    p.polys = polys->polys;
    p.polyAreas = polys->areas;
    p.polyFlags = polys->flags;
    p.polyCount = polys->npolys;
    p.nvp = polys->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // Detour takes these in metres, so the unrounded settings are passed rather than the cell
    // counts in `c`.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = x;
    // Detour's second tile axis is the world's z.
    p.tileY = z;
    // Recast has already taken the border off these bounds, so they match the tile's place in the
    // mesh grid.
    rcVcopy(p.bmin, polys->bmin);
    rcVcopy(p.bmax, polys->bmax);
    p.cs = c.cs;
    p.ch = c.ch;
    p.buildBvTree = true;
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
        // Detour does not log to Recast's context, so the message is set by hand.
        ctx.firstError = "a tile of " + std::to_string(polys->nverts) + " vertices does not fit Detour's limits";
        return false;
    }
    out.x = x;
    out.z = z;
    out.polygons = polys->npolys;
    return true;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// Returns the index to pass to addTriangle; the first vertex gets 0.
int NavGeometry::addVertex(const Vec3& v) {
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return vertexCount() - 1;
}

// Indices and flag must be added together, since triangleCount counts the flags.
void NavGeometry::addTriangle(int a, int b, int c, bool isWalkable) {
    triangles.insert(triangles.end(), {a, b, c});
    walkable.push_back(isWalkable);
}

std::string checkBuildSettings(const NavMeshBuildSettings& s) {
    // The comparisons are negated so that NaN, which fails every comparison, is refused as well.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cell size and cell height must be above 0";
    if (!(s.agentHeight > 0)) return "agent height must be above 0";
    if (!(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0)) return "agent radius and climb must not be negative";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent slope must be in [0, 90) degrees";
    return {};
}

NavMeshBuildResult buildNavMesh(const NavGeometry& g, const NavMeshBuildSettings& s) {
    NavMeshBuildResult result;
    if (std::string problem = checkBuildSettings(s); !problem.empty()) {
        result.error = problem;
        return result;
    }
    // Has to come before the bounds are computed, which needs at least one vertex.
    if (g.triangleCount() == 0) return result;

    BuildContext ctx;
    // Slope decides which triangles are walked on; obstacles never are.
    std::vector<unsigned char> areas(g.walkable.size(), RC_NULL_AREA);
    // Only sets the triangles that are flat enough and face up; the others keep the null area they
    // start with. Obstacles are cleared afterwards, because this call would mark their flat tops
    // too.
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, g.vertices.data(), g.vertexCount(), g.triangles.data(),
                            g.triangleCount(), areas.data());
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (!g.walkable[i]) areas[i] = RC_NULL_AREA;

    float boundsMin[3], boundsMax[3];
    rcCalcBounds(g.vertices.data(), g.vertexCount(), boundsMin, boundsMax);
    int cellsX = 0, cellsZ = 0;
    rcCalcGridSize(boundsMin, boundsMax, s.cellSize, &cellsX, &cellsZ);
    // Rounds up: 300 cells need (300 + 127) / 128 = 3 tiles. The lower limit of 1 covers geometry
    // too thin to fill a cell.
    const int tilesX = std::max(1, (cellsX + tileCells - 1) / tileCells);
    const int tilesZ = std::max(1, (cellsZ + tileCells - 1) / tileCells);

    TileDataList built;
    int mostPolygons = 0;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x) {
            TileData tile;
            if (!buildTile(ctx, g, areas, s, boundsMin, boundsMax, x, z, tile)) {
                // This tile is not in `built` yet, so its destructor would not free it.
                if (tile.data) dtFree(tile.data);
                result.error = "tile " + std::to_string(x) + "," + std::to_string(z) + ": " +
                               (ctx.firstError.empty() ? "out of memory" : ctx.firstError);
                return result;
            }
            if (!tile.data) continue;
            mostPolygons = std::max(mostPolygons, tile.polygons);
            built.tiles.push_back(tile);
        }
    if (built.tiles.empty()) return result;

    dtNavMeshParams params{};
    rcVcopy(params.orig, boundsMin);
    params.tileWidth = static_cast<float>(tileCells) * s.cellSize;
    params.tileHeight = params.tileWidth;
    // Detour gives tile and polygon indices whole bits of a reference. 100 tiles become 128 (7
    // bits) and 3000 polygons become 4096 (12 bits), 19 in all, which fits; 300 tiles of 10000
    // polygons need 9 + 14 = 23 and are refused.
    params.maxTiles = nextPowerOfTwo(tilesX * tilesZ);
    params.maxPolys = nextPowerOfTwo(mostPolygons);
    if (log2Floor(params.maxTiles) + log2Floor(params.maxPolys) > referenceBitsForTilesAndPolygons) {
        result.error = std::to_string(tilesX * tilesZ) + " tiles of up to " + std::to_string(mostPolygons) +
                       " polygons exceed Detour's 32-bit polygon references";
        return result;
    }
    NavMeshData mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        result.error = "Detour could not set up the mesh";
        return result;
    }
    for (TileData& tile : built.tiles) {
        // With DT_TILE_FREE_DATA the mesh frees the bytes, but only once it has accepted them; a
        // refused tile stays in `built` and is freed there.
        if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            result.error = "Detour refused tile " + std::to_string(tile.x) + "," + std::to_string(tile.z);
            return result;
        }
        tile.data = nullptr;  // owned by the mesh now
    }
    result.mesh = std::move(mesh);
    return result;
}

}  // namespace engine
