/*
 * Builds navigation meshes from box and triangle sources and checks them through point samples,
 * paths and rays. The NavMeshBuild tests place their sources and settings, call nav.build()
 * themselves and then query; after changing a source they build again before the next query. The
 * NavMeshScene tests go the other way round: they write a JSON scene to a temporary file, load it
 * and expect the mesh to be there without a call to build().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/navigation/NavFixture.h"

using namespace test;

namespace {

// Starts with no geometry at all, so each test decides which sources go into its mesh.
struct NavMeshBuild : NavFixture, ::testing::Test {};

TEST_F(NavMeshBuild, AFloorBoxBecomesWalkableSurface) {
    floor();
    ASSERT_TRUE(nav.build());
    auto hit = nav.samplePosition({3, 1, 2}, 2);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 0, 0.01f);
    EXPECT_NEAR(hit->position.x, 3, 0.01f);
    EXPECT_NEAR(hit->position.z, 2, 0.01f);
    EXPECT_NEAR(hit->distance, 1, 0.01f);
    // The second argument is the reach of the search: the floor is 4 m below this point, and only
    // 2 m are allowed.
    EXPECT_FALSE(nav.samplePosition({3, 4, 2}, 2));    // too high above it
    EXPECT_FALSE(nav.samplePosition({40, 0, 0}, 2));   // beside it
}

TEST_F(NavMeshBuild, TheMeshKeepsTheAgentRadiusFromEdges) {
    // A 10 m floor: its walkable part ends one agent radius (rounded up to whole cells) inside the edge.
    for (float radius : {0.5f, 1.0f, 2.0f}) {
        // A fixture for each radius keeps floors and settings of earlier rounds out of the build.
        NavFixture f;
        f.floor(10, 10);
        f.e.instantiateEmpty("Settings").addComponent<NavMeshSettings>().agentRadius = radius;
        ASSERT_TRUE(f.nav.build());
        EXPECT_FLOAT_EQ(f.nav.settings().agentRadius, radius);
        // Sampled right on the floor's edge, where nothing is walkable. The answer is the nearest
        // point of the mesh, about x = 4 for a radius of 1; a reach of 3 is enough even for a
        // radius of 2.
        auto hit = f.nav.samplePosition({5, 0, 0}, 3);
        ASSERT_TRUE(hit) << radius;
        EXPECT_NEAR(hit->position.x, 5 - radius, 0.25f) << radius;
    }
}

TEST_F(NavMeshBuild, PathsGoAroundObstacles) {
    floor();
    wall(-10, 5);  // the way from south to north is round the east end
    ASSERT_TRUE(nav.build());
    NavMeshPath path;
    ASSERT_TRUE(nav.findPath({-5, 0, -5}, {-5, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(flatDistance(path.corners.front(), {-5, 0, -5}), 0, 0.05f);
    EXPECT_NEAR(flatDistance(path.corners.back(), {-5, 0, 5}), 0, 0.05f);
    float eastmost = -100;
    for (const Vec3& c : path.corners) eastmost = std::max(eastmost, c.x);
    EXPECT_GT(eastmost, 5.4f);  // past the wall's end and its agent radius
    // The shortest way past x = 5.5 runs 10.5 m east and 5 m north, then the same back: 2 * 11.63,
    // about 23.3 m.
    EXPECT_GT(pathLength(path), 2 * std::hypot(10.5f, 5.0f));
    // Under the wall there is nothing to stand on.
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.3f));
}

// The floors cover x from -14 to -6 and from 6 to 14, which leaves a gap of 12 m that no path can
// cross.
TEST_F(NavMeshBuild, SeparateFloorsGivePartialPaths) {
    box("West", {-10, -0.5f, 0}, {8, 1, 8});
    box("East", {10, -0.5f, 0}, {8, 1, 8});
    ASSERT_TRUE(nav.build());
    NavMeshPath path;
    // A partial path also returns true, so a caller that must arrive has to look at the status as
    // well.
    ASSERT_TRUE(nav.findPath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, -6.0f + 0.01f);  // ends at the west floor's eastern edge
    // The path object is used again on purpose: a failed search must clear the corners left by the
    // one before.
    EXPECT_FALSE(nav.findPath({0, 0, 0}, {10, 0, 0}, path));  // the start lies between the floors
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshBuild, RaysOverTheSurfaceStopAtWalls) {
    floor();
    wall(-10, 10);
    ASSERT_TRUE(nav.build());
    // An empty result means that the way is free; a hit means that something stops the ray.
    EXPECT_FALSE(nav.raycast({-5, 0, -5}, {5, 0, -3}));  // clear
    auto hit = nav.raycast({0, 0, -5}, {0, 0, 5});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.z, -1.1f, 0.25f);  // the wall's face, less the agent radius
    EXPECT_NEAR(hit->distance, 3.9f, 0.25f);
    // The normal points back towards where the ray came from.
    EXPECT_NEAR(hit->normal.z, -1, 0.01f);
    auto offMesh = nav.raycast({0, 0, 40}, {0, 0, 50});
    ASSERT_TRUE(offMesh);
    // A ray that starts off the mesh counts as blocked at once, with distance 0, so it cannot be
    // taken for a clear way.
    EXPECT_EQ(offMesh->distance, 0);
}

TEST_F(NavMeshBuild, MeshSourcesWalkableUpToTheMaximumSlope) {
    // A 6 m long ramp rising along +z, wound clockwise seen from above.
    struct Case {
        float degrees;
        bool walkable;
    };
    for (Case c : {Case{30, true}, Case{60, false}}) {
        NavFixture f;
        SceneObject& o = f.e.instantiateEmpty("Ramp");
        auto& s = o.addComponent<NavMeshSource>();
        s.shape = NavMeshShape::Mesh;
        // The rise is about 3.5 m at 30 degrees and 10.4 m at 60, over the same 6 m of ground.
        const float rise = 6 * std::tan(glm::radians(c.degrees));
        s.vertices = {{-3, 0, 0}, {-3, rise, 6}, {3, rise, 6}, {3, 0, 0}};
        s.indices = {0, 1, 2, 0, 2, 3};
        // The ramp is the only source, so when it is too steep there is nothing to walk on and
        // build() itself returns false.
        EXPECT_EQ(f.nav.build(), c.walkable) << c.degrees;
        if (!c.walkable) continue;
        auto hit = f.nav.samplePosition({0, rise / 2 + 0.5f, 3}, 1);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->position.y, rise / 2, 0.2f);  // voxels follow a slope within a cell
    }
}

TEST_F(NavMeshBuild, SourcesArePlacedByTheirTransform) {
    NavMeshSource& s = box("Roof", {100, 3, 0}, {10, 1, 10});
    s.transform().setLocalScale({2, 1, 2});      // 20 m wide
    s.transform().setEulerAngles({0, 45, 0});
    ASSERT_TRUE(nav.build());
    // The roof is 20 m square and turned by 45 degrees, so its corner reaches 14.1 m along z.
    // Scaled but not turned it would end at 10 m, turned but not scaled at 7.1 m; z = 12 is on it
    // only if both are applied.
    auto hit = nav.samplePosition({100, 4, 12}, 1);  // inside the turned and scaled roof only
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->position.y, 3.5f, 0.01f);
    // A mirroring scale keeps the roof walkable.
    s.transform().setLocalScale({-2, 1, 2});
    ASSERT_TRUE(nav.build());
    EXPECT_TRUE(nav.samplePosition({100, 4, 12}, 1));
}

TEST_F(NavMeshBuild, BadSourcesAndSettingsAreReportedNotBuilt) {
    floor();
    SceneObject& o = e.instantiateEmpty("Broken");
    auto& s = o.addComponent<NavMeshSource>();
    s.shape = NavMeshShape::Mesh;
    s.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range. The source is
    // left out as a whole and the others are still built.
    s.indices = {0, 1, 3};
    EXPECT_TRUE(nav.build());  // the floor alone
    EXPECT_TRUE(e.log().contains("NavMeshSource on Broken: index 3 is outside the 3 vertices"));
    e.instantiateEmpty("Settings").addComponent<NavMeshSettings>().cellSize = 0;
    EXPECT_FALSE(nav.build());
    // The mesh of the earlier build is not kept when a new one fails, so even the middle of the
    // floor gives no sample afterwards.
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_TRUE(e.log().contains("navigation mesh not built: cell size and cell height must be above 0"));
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 5));
}

TEST_F(NavMeshBuild, InactiveAndDisabledSourcesAreLeftOut) {
    // One source is switched off as a component, the other through its object; either is enough to
    // leave it out.
    floor().setEnabled(false);
    box("Hidden", {0, -0.5f, 0}, {10, 1, 10}).object().setActive(false);
    EXPECT_FALSE(nav.build());
    EXPECT_TRUE(e.log().lines().empty());  // nothing to build is not an error
}

TEST_F(NavMeshBuild, LargeFloorsSpanManyTiles) {
    floor(120, 60);
    ASSERT_TRUE(nav.build());
    NavMeshPath path;
    ASSERT_TRUE(nav.findPath({-55, 0, -25}, {55, 0, 25}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The straight line is hypot(110, 50), about 120.8 m. Being within half a metre of it shows
    // that the borders between tiles do not bend the path.
    EXPECT_NEAR(pathLength(path), std::hypot(110.0f, 50.0f), 0.5f);
}

std::filesystem::path writeScene(const char* name, const char* text) {
    const auto file = std::filesystem::temp_directory_path() / name;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before a caller can load it. Removing the file is left to the caller.
    std::ofstream(file) << text;
    return file;
}

TEST(NavMeshScene, AgentsOfANewSceneStandOnItsMeshNotTheOld) {
    TestEngine e;
    e.addSystem<NavMesh>(e);
    const auto small = writeScene("skyline-nav-small.json", R"({"objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "NavMeshSource", "size": [20, 1, 20]}]}]})");
    const auto large = writeScene("skyline-nav-large.json", R"({"objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "NavMeshSource", "size": [40, 1, 40]}]},
        {"name": "Walker", "transform": {"position": [10.2, 0, 0]}, "components": [{"type": "NavMeshAgent"}]}]})");
    e.scenes().loadFileNow(small);
    e.scenes().loadFileNow(large);  // the walker wakes while the small floor's mesh, whose edge is near, still stands
    std::filesystem::remove(small);
    std::filesystem::remove(large);
    e.frames(5);
    // The small floor ends at x = 10 and the walker stands at 10.2. Had it been put on the old
    // mesh, it would have been drawn back inside that edge.
    EXPECT_NEAR(flatDistance(e.find("Walker")->transform().position(), {10.2f, 0, 0}), 0, 0.01f);
}

TEST(NavMeshScene, ActivatingASceneBuildsItsMesh) {
    TestEngine e;
    auto& nav = e.addSystem<NavMesh>(e);
    const auto file = writeScene("skyline-nav-scene.json", R"({"objects": [
        {"name": "Settings", "components": [{"type": "NavMeshSettings", "agentRadius": 1.0}]},
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "NavMeshSource", "shape": "Box", "size": [16, 1, 16]}]},
        {"name": "Crate", "transform": {"position": [0, 1, 0]},
         "components": [{"type": "NavMeshSource", "area": "Obstacle", "size": [2, 2, 2]}]},
        {"name": "Walker", "transform": {"position": [-5, 0, 0]},
         "components": [{"type": "NavMeshAgent", "speed": 5, "stoppingDistance": 0.5}]}
    ]})");
    e.scenes().loadFileNow(file);
    std::filesystem::remove(file);
    // Checked before a frame has run: loading the scene must have built the mesh by itself.
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_FLOAT_EQ(nav.settings().agentRadius, 1.0f);
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f));  // under the crate
    auto* walker = e.find("Walker")->getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(walker->speed, 5);
    EXPECT_TRUE(walker->isOnNavMesh());
}

}  // namespace
