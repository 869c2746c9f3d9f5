// Occlusion culling: which boxes the coarse depth buffer finds hidden behind the occluders laid in it, and the
// renderer skipping them with the picture unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Occlusion.h"
#include "platform/render/Renderer.h"
#include "render/Pixels.h"
#include "render/TestWindow.h"

using namespace test;

namespace {

constexpr float aspect = 16.0f / 9.0f, tanHalfFov = 0.57735f;  // 60 degrees high
const Bounds unitBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

// The camera at the origin looking along +Z, as the renderer sets it up.
Mat4 viewProjection() {
    return glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f) *
           glm::lookAtLH(Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0});
}

Mat4 place(Vec3 centre, Vec3 size, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), size);
}

struct Case {
    const char* what;
    Vec3 centre, size;
    bool hidden;
};

TEST(OcclusionBuffer, HidesOnlyWhatLiesWhollyBehindAnOccluder) {
    OcclusionBuffer buffer;
    buffer.clear(viewProjection());
    buffer.addOccluder(place({0, 0, 20}, {20, 12, 1}), unitBox);  // a wall across the view, 10 m each side
    const Case cases[] = {
        {"behind its middle", {0, 0, 40}, {4, 4, 4}, true},
        {"just behind its back", {0, 0, 21}, {1, 1, 0.5f}, true},
        {"far behind, small", {0, 0, 900}, {1, 1, 1}, true},
        {"behind, reaching out beside it", {22, 0, 40}, {8, 4, 4}, false},
        {"behind, its top above it", {0, 10, 40}, {4, 4, 4}, false},
        {"in front of it", {0, 0, 10}, {2, 2, 2}, false},
        {"through it", {0, 0, 20}, {2, 2, 3}, false},
        {"beside it", {30, 0, 20}, {4, 4, 4}, false},
        {"around the eye", {0, 0, 0}, {2, 2, 2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(buffer.hides(place(c.centre, c.size), unitBox), c.hidden) << c.what;
}

// A wall along the left of the view from behind the camera to 50 m ahead: the near plane cuts it, yet what lies
// behind it still hides.
TEST(OcclusionBuffer, AnOccluderCutByTheNearPlaneStillHides) {
    OcclusionBuffer buffer;
    buffer.clear(viewProjection());
    buffer.addOccluder(place({-3, 0, 20}, {1, 10, 60}), unitBox);
    EXPECT_TRUE(buffer.hides(place({-8, 0, 30}, {1, 1, 1}), unitBox)) << "behind the wall";
    EXPECT_FALSE(buffer.hides(place({-1, 0, 30}, {1, 1, 1}), unitBox)) << "on the near side of the wall";
}

// A cube with a corner just through the near plane: clipping leaves a hole there smaller than a cell, through
// which a speck inside the cube shows, though the cube's front lies nearer all round the cell.
TEST(OcclusionBuffer, SeesThroughTheHoleTheNearPlaneCutsInAnOccluder) {
    // Along the ray through the middle of a cell.
    const Vec3 ray{1.0f / OcclusionBuffer::columns * aspect * tanHalfFov, 1.0f / OcclusionBuffer::rows * tanHalfFov, 1};
    const Vec3 tip = ray * 0.2999f;
    const Vec3 corner = glm::normalize(Vec3{-1, -1, -1}), towardsEye{0, 0, -1};
    const glm::quat cornerTowardsEye = glm::angleAxis(std::acos(glm::dot(corner, towardsEye)), glm::normalize(glm::cross(corner, towardsEye)));
    OcclusionBuffer buffer;
    buffer.clear(viewProjection());
    buffer.addOccluder(place(tip + Vec3{0, 0, std::sqrt(3.0f)}, {2, 2, 2}, cornerTowardsEye), unitBox);
    EXPECT_FALSE(buffer.hides(place(ray * 0.31f, {0.0005f, 0.0005f, 0.0005f}), unitBox));
    EXPECT_TRUE(buffer.hides(place(tip + Vec3{0.2f, 0.2f, 4}, {0.1f, 0.1f, 0.1f}), unitBox)) << "behind the cube, away from the hole";
}

// The city drawn with the culler and without, from the street and from above the towers, in the test window.
using CityWindow = WindowedEngine;

json cityWith(Vec3 eye, Vec3 rotation) {
    return {{"objects",
             json::array({{{"name", "Camera"},
                           {"tag", "MainCamera"},
                           {"transform", {{"position", {eye.x, eye.y, eye.z}}, {"rotation", {rotation.x, rotation.y, rotation.z}}}},
                           {"components", json::array({{{"type", "Camera"}}})}},
                          {{"name", "Sun"}, {"transform", {{"rotation", {45, -30, 0}}}}, {"components", json::array({{{"type", "Light"}}})}},
                          {{"name", "Air"}, {"components", json::array({{{"type", "RenderSettings"}}})}},
                          {{"template", "City"}}})}};
}

TEST(OcclusionCulling, SkipsHiddenBuildingsWithThePictureUnchanged) {
    struct View {
        const char* what;
        Vec3 eye, rotation;
    };
    for (const View& v : {View{"in a street", {0, 1.8f, -40}, {0, 0, 0}}, View{"between the towers", {50, 40, -30}, {10, 120, 0}}}) {
        CityWindow w;
        activateTestScene(w, cityWith(v.eye, v.rotation));
        w.renderer.setOcclusionCulling(false);
        const Frame all = w.frame();
        EXPECT_EQ(w.renderer.occludedMeshes(), 0) << v.what;
        w.renderer.setOcclusionCulling(true);
        const Frame culled = w.frame();
        EXPECT_GT(w.renderer.occludedMeshes(), 20) << v.what;
        int differing = 0, worst = 0;
        for (int y = 0; y < all.height; ++y)
            for (int x = 0; x < all.width; ++x) {
                const Rgb a = all.at(x, y), b = culled.at(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                differing += d > 0, worst = std::max(worst, d);
            }
        EXPECT_LE(differing, 3) << v.what << ": worst difference " << worst;
    }
}

}  // namespace
