// The city's ground leaves out the square under the streets and pavements, so the software renderer does not
// cover those pixels a second time; nothing may show the sky through it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// Every point of the ground plane, on a half-metre grid over and around the floor slabs, lies under the top of the
// ground mesh or of a slab lying on it.
TEST(CityGround, StreetsAndPavementsCoverTheHoleInTheGround) {
    GameEngine e;
    activateTestScene(e, {{"objects", json::array({{{"template", "City"}}})}});
    constexpr float step = 0.5f, half = 400;  // the floor slabs reach ±340 m
    constexpr int cells = static_cast<int>(2 * half / step);
    std::vector<char> covered(static_cast<std::size_t>(cells * cells), 0);
    const auto cellOf = [&](float v) { return static_cast<int>(std::floor((v + half) / step)); };
    const auto mark = [&](int i, int j) {
        if (i >= 0 && j >= 0 && i < cells && j < cells) covered[static_cast<std::size_t>(j * cells + i)] = 1;
    };
    const SceneObject& ground = e.at("City/Ground");
    const Mesh& ring = *ground.getComponent<MeshFilter>()->mesh();
    e.activeScene().forEachObject([&](SceneObject& o) {
        auto* filter = o.getComponent<MeshFilter>();
        if (!filter || !o.getComponent<MeshRenderer>() || &o == &ground) return;
        const Mat4& m = o.transform().localToWorldMatrix();
        const Bounds& b = filter->mesh()->bounds;
        const Vec3 centre(m * Vec4(b.center(), 1));
        const Vec3 extent = glm::mat3(Vec3(glm::abs(m[0])), Vec3(glm::abs(m[1])), Vec3(glm::abs(m[2]))) * (b.size() * 0.5f);
        if (centre.y - extent.y > 0.01f || extent.y * 8 >= std::min(extent.x, extent.z)) return;  // not a slab on the ground
        for (int j = cellOf(centre.z - extent.z); j < cellOf(centre.z + extent.z); ++j)
            for (int i = cellOf(centre.x - extent.x); i < cellOf(centre.x + extent.x); ++i) mark(i, j);
    });
    // The ground's upward faces, cell by cell at the cells' middles.
    for (std::size_t t = 0; t + 2 < ring.indices.size(); t += 3) {
        const Vec3 a = ring.vertices[ring.indices[t]].position, b = ring.vertices[ring.indices[t + 1]].position,
                   c = ring.vertices[ring.indices[t + 2]].position;
        if (a.y < 0 || b.y < 0 || c.y < 0) continue;
        const auto side = [](Vec3 p, Vec3 q, float x, float z) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) * step - half, z = (static_cast<float>(j) + 0.5f) * step - half;
                const float s0 = side(a, b, x, z), s1 = side(b, c, x, z), s2 = side(c, a, x, z);
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) mark(i, j);
            }
    }
    int open = 0;
    for (char c : covered) open += c ? 0 : 1;
    EXPECT_EQ(open, 0) << "half-metre cells of the ground plane with neither ground nor a slab over them";
}

}  // namespace
