/*
 * Checks the triangle meshes the engine builds: primitives, shared primitives with their coarse
 * versions, combined parts and meshes read from JSON. expectWellFormed holds the common rules for
 * indices, normals and winding, and meshes from each of these sources pass through it. Shared
 * primitives are compared by pointer, since sharing is the point there, while built meshes are
 * compared by counts and bounds. The expected counts follow from how finely each shape is divided,
 * so a change to a builder's tessellation has to change the table too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/graphics/Mesh.h"
#include "support/Near.h"

using namespace engine;
using test::expectNear;

namespace {

// Every index names a vertex, normals have unit length, and every triangle that has an area winds so that
// cross(b - a, c - a) points against its vertices' normals.
void expectWellFormed(const Mesh& m, const std::string& what) {
    // ASSERT leaves only this helper, not the test that called it. Within the helper it keeps a
    // bad index from being used in the loops below.
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << what;
    for (const Vertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-4) << what;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // Triangles that collapse to a line or a point, as can happen at a sphere's poles, have no
        // direction to compare.
        if (glm::length(face) < 1e-7f) continue;
        // Summing the three normals gives the side the triangle faces, even on a curved surface
        // where they differ from corner to corner.
        EXPECT_LT(glm::dot(face, a.normal + b.normal + c.normal), 0) << what << " triangle " << i / 3;
    }
}

TEST(Primitives, CountsBoundsNormalsAndWinding) {
    struct Case {
        const char* name;
        Mesh mesh;
        std::size_t vertices, indices;
        Vec3 min, max;
        bool closed;  // normals point away from the centre
    };
    // The counts are written as rings times columns. The sphere with 24 segments and 16 bands has
    // 17 rings of 25 vertices, as the seam column is there twice. The plane of 10 cells a side has
    // 11 * 11 = 121 vertices and 10 * 10 * 6 = 600 indices. The short capsule is lower than its
    // own diameter, so its bounds are those of a sphere of radius 0.5.
    const Case cases[] = {
        {"box", makeBox({2, 4, 6}), 24, 36, {-1, -2, -3}, {1, 2, 3}, true},
        {"sphere", makeSphere(1, 24, 16), 17 * 25, 6 * 24 * 15, {-1, -1, -1}, {1, 1, 1}, true},
        {"capsule", makeCapsule(0.5f, 3, 24, 8), 2 * 9 * 25, 12 * 24 * 8, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}, true},
        {"short capsule", makeCapsule(0.5f, 0.4f, 12, 4), 2 * 5 * 13, 12 * 12 * 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", makeCylinder(0.5f, 2, 24), 4 * 24 + 6, 12 * 24, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"plane", makePlane({4, 2}, 10), 121, 600, {-2, 0, -1}, {2, 0, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(c.mesh.indices.size(), c.indices) << c.name;
        expectNear(c.mesh.bounds.min, c.min);
        expectNear(c.mesh.bounds.max, c.max);
        expectWellFormed(c.mesh, c.name);
        for (const Vertex& v : c.mesh.vertices) {
            // The shapes are centred on the origin, so a normal that points outwards has a dot
            // product with its position of zero or more. The plane lies in y = 0, where that
            // product would be zero either way, so its normal is compared with up directly.
            if (c.closed)
                EXPECT_GE(glm::dot(v.normal, v.position), -1e-5f) << c.name;
            else
                expectNear(v.normal, {0, 1, 0});
        }
    }
}

TEST(Primitives, EqualShapesShareOneMesh) {
    // Equality here means the same pointer. Only the fields that shape a primitive may tell two
    // requests apart; an unused field that did so would build a second, identical mesh.
    const auto box = sharedPrimitive({PrimitiveType::Box, {1, 1, 1}, 0.5f, 2});
    EXPECT_EQ(sharedPrimitive({PrimitiveType::Box, {1, 1, 1}, 3, 7}), box) << "a box ignores radius and height";
    EXPECT_NE(sharedPrimitive({PrimitiveType::Box, {2, 1, 1}, 0.5f, 2}), box);
    const auto sphere = sharedPrimitive({PrimitiveType::Sphere, {5, 5, 5}, 0.5f, 9});
    EXPECT_EQ(sharedPrimitive({PrimitiveType::Sphere, {1, 1, 1}, 0.5f, 2}), sphere) << "a sphere ignores size and height";
    expectNear(sphere->bounds.max, {0.5f, 0.5f, 0.5f});
}

// The renderer swaps a round shape for its coarse version while it is small on screen: the same bounds and a
// well-formed mesh, with at most half the triangles.
TEST(Primitives, RoundSharedShapesCarryACoarseVersion) {
    // A box has no curve to simplify, so code that uses `coarse` has to expect null.
    EXPECT_EQ(sharedPrimitive({PrimitiveType::Box, {1, 1, 1}, 0.5f, 2})->coarse, nullptr);
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        const auto fine = sharedPrimitive({type, {1, 1, 1}, 0.3f, 1.8f});
        const std::string what = "shape " + std::to_string(static_cast<int>(type));
        ASSERT_NE(fine->coarse, nullptr) << what;
        const Mesh& coarse = *fine->coarse;
        expectWellFormed(coarse, what);
        expectNear(coarse.bounds.min, fine->bounds.min);
        expectNear(coarse.bounds.max, fine->bounds.max);
        EXPECT_LE(coarse.triangleCount() * 2, fine->triangleCount()) << what;
    }
}

TEST(CombineMeshes, PlacesEachPartAndKeepsMirroredPartsFacingOut) {
    const Mesh box = makeBox({1, 1, 1});
    const Mesh plane = makePlane({2, 2}, 1);
    const Mat4 moved = glm::translate(Mat4(1), Vec3(10, 0, 0));
    // Scales first, then moves. The -1 on x mirrors the box, which reverses the winding of its
    // triangles; combineMeshes has to turn them back, or expectWellFormed fails below. The 2 on y
    // gives the combined bounds their height of -1 to 1.
    const Mat4 mirrored = glm::translate(Mat4(1), Vec3(-10, 0, 0)) * glm::scale(Mat4(1), Vec3(-1, 2, 1));
    // A quarter turn about x takes the plane's up normal (0, 1, 0) to (0, 0, 1).
    const Mat4 tipped = glm::rotate(Mat4(1), glm::radians(90.0f), Vec3(1, 0, 0));
    // The parts hold pointers, so the box and the plane have to outlive the call. The order
    // matters to the checks below: the mirrored box is the second run of vertices and the plane
    // the last.
    const MeshPart parts[] = {{&box, moved}, {&box, mirrored}, {&plane, tipped}};
    const Mesh m = combineMeshes(parts);

    EXPECT_EQ(m.vertices.size(), 2 * box.vertices.size() + plane.vertices.size());
    EXPECT_EQ(m.indices.size(), 2 * box.indices.size() + plane.indices.size());
    expectNear(m.bounds.min, {-10.5f, -1, -0.5f});
    expectNear(m.bounds.max, {10.5f, 1, 0.5f});
    expectWellFormed(m, "combined");
    // The mirrored box's faces still point away from its centre.
    for (std::size_t i = box.vertices.size(); i < 2 * box.vertices.size(); ++i)
        EXPECT_GT(glm::dot(m.vertices[i].normal, m.vertices[i].position - Vec3(-10, 0, 0)), 0);
    // The plane's normal turned with it.
    expectNear(m.vertices.back().normal, glm::normalize(Vec3(tipped * Vec4(0, 1, 0, 0))));
}

TEST(MeshData, ReadsVerticesAndWorksOutMissingNormals) {
    const Mesh m = meshFromJson(nlohmann::json::parse(R"({
        "positions": [0, 0, 0,  1, 0, 0,  0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "indices": [0, 1, 2]})"));
    ASSERT_EQ(m.vertices.size(), 3u);
    // cross(b - a, c - a) is (1, 0, 0) x (0, 0, 1) = (0, -1, 0). The normal worked out is its
    // opposite, in line with the winding rule of expectWellFormed.
    expectNear(m.vertices[0].normal, {0, 1, 0});
    EXPECT_EQ(m.vertices[2].uv, Vec2(0, 1));
    expectNear(m.bounds.max, {1, 0, 1});
    expectWellFormed(m, "data");
}

TEST(MeshData, NamesTheKeyThatIsWrong) {
    // Each text is valid JSON with one thing wrong, so the error comes from meshFromJson and not
    // from the parser, whose exceptions are not std::runtime_error and would escape the catch
    // below. In the fourth case the index 1 is out of range, because a single vertex has only the
    // index 0.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"indices": []})", "'positions' is missing"},
        {R"({"positions": [0, 0], "indices": []})", "'positions' must hold 3 numbers per vertex"},
        {R"({"positions": [0, 0, 0], "normals": [0, 1, 0, 1], "indices": []})", "'normals' must hold 3"},
        {R"({"positions": [0, 0, 0], "indices": [0, 0, 1]})", "'indices' holds 1"},
        {R"({"positions": [0, 0, 0], "indices": [0, 0]})", "three vertex numbers per triangle"},
        {R"({"positions": ["a", 0, 0], "indices": []})", "must be a list of numbers"},
    };
    for (auto [text, message] : cases) {
        try {
            meshFromJson(nlohmann::json::parse(text));
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
