#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/navigation/NavFixture.h"
#include "platform/navigation/NavMeshCache.h"

using namespace test;

namespace {

namespace fs = std::filesystem;

struct NavMeshCacheTest : ::testing::Test {
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("navcache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A floor with a wall whose east end is at `wallEnd`, built through the cache.
    struct Level : NavFixture {
        explicit Level(const fs::path& cache, float wallEnd = 5) {
            floor();
            wall(-10, wallEnd);
            nav.setCacheDirectory(cache);
        }
        std::vector<Vec3> southToNorth() {
            NavMeshPath path;
            EXPECT_TRUE(nav.findPath({-5, 0, -5}, {-5, 0, 5}, path));
            return path.corners;
        }
        int warnings() { return static_cast<int>(e.log().count("navigation mesh cache")); }
    };

    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
        return files;
    }
    static ino_t inode(const fs::path& file) {
        struct stat s {};
        return ::stat(file.c_str(), &s) == 0 ? s.st_ino : 0;
    }
};

TEST_F(NavMeshCacheTest, TheSecondLoadUsesTheStoredMeshAndWalksTheSameWay) {
    Level first(dir);
    ASSERT_TRUE(first.nav.build());
    const auto files = cacheFiles();
    ASSERT_EQ(files.size(), 1u);
    const ino_t written = inode(files[0]);

    Level second(dir);
    ASSERT_TRUE(second.nav.build());
    EXPECT_EQ(inode(files[0]), written);  // read, not written again
    EXPECT_EQ(second.warnings(), 0);
    // Same polygons, same references: the paths agree to the last bit.
    EXPECT_EQ(second.southToNorth(), first.southToNorth());
}

TEST_F(NavMeshCacheTest, ChangedGeometryBuildsAgain) {
    Level shortWall(dir, 5);
    ASSERT_TRUE(shortWall.nav.build());
    Level longWall(dir, 8);
    ASSERT_TRUE(longWall.nav.build());
    EXPECT_EQ(cacheFiles().size(), 2u);
    float eastmost = -100;
    for (const Vec3& c : longWall.southToNorth()) eastmost = std::max(eastmost, c.x);
    EXPECT_GT(eastmost, 8.4f);  // round the longer wall, not the cached shorter one

    // So do changed settings.
    Level wider(dir, 5);
    wider.e.instantiateEmpty("Settings").addComponent<NavMeshSettings>().agentRadius = 1;
    ASSERT_TRUE(wider.nav.build());
    EXPECT_EQ(cacheFiles().size(), 3u);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsIgnoredWithAWarningAndReplaced) {
    Level good(dir);
    ASSERT_TRUE(good.nav.build());
    const fs::path file = cacheFiles().at(0);
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 200u);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x40);
    // Files whose checksum is right for what they hold, as a faulty writer would leave them. The header is
    // 24 bytes (the checksum at 16); the tile count follows the 28 bytes of mesh parameters, then the first
    // tile's size and its data, which starts with Detour's magic number.
    auto resealed = [](std::string b) {
        StateHasher h;
        h.bytes(b.data() + 24, b.size() - 24);
        const std::uint64_t sum = h.value();
        std::memcpy(b.data() + 16, &sum, sizeof sum);
        return b;
    };
    std::string moreTiles = bytes;
    moreTiles[24 + 28] = static_cast<char>(moreTiles[24 + 28] + 1);
    std::string badTile = bytes;
    badTile[24 + 28 + 4 + 4] = 'x';
    const struct {
        const char* what;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a navigation mesh file"},
        {"text", "not a mesh at all, just some words", "not a navigation mesh file"},
        {"truncated", bytes.substr(0, bytes.size() - 100), "damaged"},
        {"one bit flipped", flipped, "damaged"},
        {"header only", bytes.substr(0, 24), "damaged"},
        {"a tile count changed", moreTiles, "damaged"},
        {"a tile count changed and resealed", resealed(moreTiles), "the mesh parameters are not sound"},
        {"bytes after the tiles, resealed", resealed(bytes + "tail"), "bytes after the last tile"},
        {"a tile's data changed and resealed", resealed(badTile), "Detour refuses tile 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.contents;
        Level again(dir);
        ASSERT_TRUE(again.nav.build());
        EXPECT_EQ(again.warnings(), 1);
        EXPECT_TRUE(again.e.log().contains(c.reason));
        EXPECT_TRUE(again.e.log().contains("building the mesh again"));
        EXPECT_EQ(again.southToNorth(), good.southToNorth());

        Level next(dir);  // the rebuilt mesh was stored over the damaged file
        ASSERT_TRUE(next.nav.build());
        EXPECT_EQ(next.warnings(), 0);
    }
}

TEST_F(NavMeshCacheTest, AnUnwritableDirectoryStillBuildsTheMesh) {
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    Level level(dir / "file" / "cache");  // a file where a directory should be
    EXPECT_TRUE(level.nav.build());
    EXPECT_TRUE(level.e.log().contains("navigation mesh not cached"));
}

}  // namespace
