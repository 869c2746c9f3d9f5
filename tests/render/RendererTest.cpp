// The renderer inside the test program: batching of instanced meshes, the motion-blur pass and the menu panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/camera/Camera.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "render/Pixels.h"
#include "render/TestWindow.h"

using namespace test;

namespace {

// A test scene in the window, drawn a frame at a time.
using SceneWindow = WindowedEngine;

json object(const std::string& name, Vec3 position, const char* primitive, Color color) {
    return {{"name", name},
            {"transform", {{"position", {position.x, position.y, position.z}}}},
            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", primitive}},
                                        {{"type", "MeshRenderer"}, {"material", {{"color", {color.r, color.g, color.b}}}}}})}};
}

json camera(Vec3 position, Vec3 rotation = {}) {
    return {{"name", "Camera"},
            {"tag", "MainCamera"},
            {"transform", {{"position", {position.x, position.y, position.z}}, {"rotation", {rotation.x, rotation.y, rotation.z}}}},
            {"components", json::array({{{"type", "Camera"}}})}};
}

json slab(const std::string& name, Vec3 position, Vec3 scale, Color color, const char* texture = "") {
    json o = object(name, position, "Box", color);
    o["transform"]["scale"] = {scale.x, scale.y, scale.z};
    o["components"][1]["material"]["texture"] = texture;
    return o;
}

// The fragments that passed every test while `draw` ran: how many pixels were shaded, counting each time again.
GLuint shadedFragments(const std::function<void()>& draw) {
    GLuint query = 0, shaded = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &shaded);
    glDeleteQueries(1, &query);
    return shaded;
}

TEST(Renderer, DrawsOneBatchPerMeshAndMaterialKind) {
    SceneWindow w;
    json objects = json::array({camera({0, 0, -30})});
    for (int i = 0; i < 100; ++i)
        objects.push_back(object("Box" + std::to_string(i), {i % 10 - 5, i / 10 - 5, 0}, "Box",
                                 i % 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}));
    for (int i = 0; i < 10; ++i) objects.push_back(object("Ball" + std::to_string(i), {i - 5, 6, 0}, "Sphere", {0, 1, 0, 1}));
    w.load({{"objects", objects}});
    w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 2) << "colours differ per instance, not per batch";

    w.find("Box3")->getComponent<MeshRenderer>()->material.texture = "facade";
    w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 3) << "a texture makes its own batch";

    for (int i = 0; i < 10; ++i) w.find("Ball" + std::to_string(i))->setActive(false);
    const Frame f = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 2);
    EXPECT_EQ(f.count([](Rgb c) { return c.g > 2 * c.r + 20 && c.g > 2 * c.b + 20; }), 0) << "no ball is drawn";
    EXPECT_GT(f.count([](Rgb c) { return c.r > 2 * c.g + 20 && c.r > 2 * c.b + 20; }), 100) << "the red boxes are, in the ambient light";
}


// The fill trusts the batched meshes until some filter's mesh is set or a filter goes: both must still rebatch.
TEST(Renderer, RebatchesAMeshSetAtRunTimeAndARendererWhoseFilterWent) {
    SceneWindow w;
    w.load({{"objects", json::array({camera({0, 0, -10}), object("Left", {-2, 0, 0}, "Box", {1, 0, 0, 1}),
                                     object("Right", {2, 0, 0}, "Box", {1, 0, 0, 1})})}});
    const auto red = [](Rgb c) { return c.r > 2 * c.g + 20 && c.r > 2 * c.b + 20; };
    const Frame boxes = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 1);

    w.find("Right")->getComponent<MeshFilter>()->setMesh(sharedPrimitive({PrimitiveType::Sphere}));
    const Frame ball = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 2) << "the ball has a batch of its own";
    EXPECT_LT(ball.count(red), boxes.count(red)) << "a ball covers less than the box it replaced";

    w.destroy(*w.find("Left")->getComponent<MeshFilter>());
    w.frame();
    const Frame alone = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 1) << "a renderer without a filter draws nothing";
    EXPECT_LT(alone.count(red), ball.count(red));
}
// A ball small on screen is drawn with the coarse sphere in a draw of its own; near the camera it is fine again.
TEST(Renderer, DrawsRoundMeshesCoarseWhileTheyAreSmallOnScreen) {
    SceneWindow w;
    w.load({{"objects", json::array({camera({0, 0, -10}), object("Near", {-1, 0, -7}, "Sphere", {0, 1, 0, 1}),
                                     object("Far", {8, 0, 60}, "Sphere", {0, 1, 0, 1})})}});
    const auto green = [](Rgb c) { return c.g > 2 * c.r + 20 && c.g > 2 * c.b + 20; };
    const Frame both = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 2);
    w.find("Far")->transform().setPosition({1, 0, -7});
    const Frame near = w.frame();
    EXPECT_EQ(w.renderer.meshDrawCalls(), 1);
    w.find("Far")->setActive(false);
    const Frame one = w.frame();
    EXPECT_GT(both.count(green), one.count(green)) << "the far ball is drawn";
    EXPECT_GT(near.count(green), both.count(green));
}

// The facets a ball is sent with go by its size on screen: in the test window (156 px per metre at a metre's
// depth) the full sphere until the sphere round its bounds is under 24 px in radius (5.6 m away), the coarse one
// until its own radius is under 6 px (13 m), the six-sided one beyond.
TEST(Renderer, SendsABallWithFewerFacetsTheSmallerItIsOnScreen) {
    const std::shared_ptr<const Mesh> full = sharedPrimitive({PrimitiveType::Sphere});
    struct Case {
        float depth;
        const Mesh* mesh;
    };
    for (const Case& c : {Case{5.4f, full.get()}, Case{5.8f, full->coarse.get()}, Case{12.5f, full->coarse.get()},
                          Case{13.5f, full->coarse->coarse.get()}}) {
        SceneWindow w;
        w.load({{"objects", json::array({camera({0, 0, 0}), object("Ball", {0, 0, c.depth}, "Sphere", {0, 1, 0, 1})})}});
        w.frame();
        EXPECT_EQ(w.renderer.trianglesSent(), c.mesh->indices.size() / 3) << "at " << c.depth << " m";
    }
}

// Looking straight down at a tiled pavement lying on the ground, with a roof slab in the ground's batch: the
// ground's batch holds the highest slab, yet the pavement goes first, so the ground under it is never shaded.
TEST(Renderer, ShadesEachPixelOfTheFloorOnce) {
    SceneWindow w;
    w.load({{"objects", json::array({camera({0, 10, 0}, {90, 0, 0}), slab("Ground", {0, -0.5f, 0}, {400, 1, 400}, {0.3f, 0.5f, 0.3f, 1}),
                                     slab("Roof", {3, 5, 2}, {1, 0.1f, 1}, {0.5f, 0.5f, 0.5f, 1}),
                                     slab("Pavement", {0, 0.1f, 0}, {100, 0.2f, 100}, {1, 1, 1, 1}, "tiles")})}});
    w.frame();
    const GLuint shaded = shadedFragments([&] { w.frame(); });
    EXPECT_GT(shaded, 320u * 180u) << "the pavement covers the view and the roof lies on it";
    EXPECT_LT(shaded, 320u * 180u * 11 / 10) << "the ground below the pavement is not shaded first";
}

// A black floor from just ahead of the camera to far beyond the fog's end, seen from 10 m up: each row of
// pixels shows the floor at one depth, and its grey is the fog's amount there, though a single pair of triangles
// reaches from before the fog's start to past its end.
TEST(Renderer, FogFollowsTheDepthAcrossATriangleReachingPastItsStart) {
    SceneWindow w;
    json air = {{"name", "Air"},
                {"components", json::array({{{"type", "RenderSettings"}, {"fog", true}, {"fogColor", {1, 1, 1}},
                                             {"fogStart", 40}, {"fogEnd", 160}}})}};
    json floor = slab("Floor", {0, -0.5f, 1001}, {400, 1, 2000}, {0, 0, 0, 1});
    floor["components"][1]["material"]["emissive"] = true;
    w.load({{"objects", json::array({camera({0, 10, 0}), air, floor})}});
    const Frame f = w.frame();
    const float focal = 90 / std::tan(glm::radians(30.0f));
    for (int row : {97, 105, 112, 120, 140, 179}) {
        const float depth = 10 * focal / (static_cast<float>(row) + 0.5f - 90);
        const int grey = static_cast<int>(std::lround(255 * std::clamp((depth - 40) / 120, 0.0f, 1.0f)));
        EXPECT_TRUE(near(f.at(160, row), {grey, grey, grey}, 8))
            << "row " << row << " at " << depth << " m: " << describe(f.at(160, row)) << ", not " << grey;
    }
}

TEST(Renderer, MotionBlurSmearsAlongTheCameraMotionAtEveryRenderScale) {
    auto blurredPixels = [](float intensity, int scale) {
        SceneWindow w;
        w.renderer.setRenderScale(scale);
        json air = {{"name", "Air"},
                    {"components", json::array({{{"type", "RenderSettings"}, {"fog", false}, {"skyColor", {0, 0, 0}},
                                                 {"horizonColor", {0, 0, 0}}},
                                                {{"type", "PostProcessVolume"},
                                                 {"motionBlur", {{"enabled", true}, {"intensity", intensity}}}}})}};
        json box = object("Box", {0, 0, 0}, "Box", {1, 1, 1, 1});
        box["components"][1]["material"]["emissive"] = true;
        w.load({{"objects", json::array({camera({0, 0, -4}), air, box})}});
        w.frame();
        w.find("Camera")->transform().setPosition({0.6f, 0, -4});
        const Frame f = w.frame();
        return f.count([](Rgb c) { return c.r > 30 && c.r < 225; });
    };
    EXPECT_LT(blurredPixels(0, 100), 50) << "a white box on black has hard edges";
    EXPECT_GT(blurredPixels(1, 100), 500) << "with blur its edges smear over many pixels";
    // At half scale the scaling up softens the edges a little; the blur still smears them far more.
    const int sharpHalf = blurredPixels(0, 50), blurredHalf = blurredPixels(1, 50);
    EXPECT_GT(blurredHalf, 500);
    EXPECT_GT(blurredHalf, 2 * sharpHalf) << sharpHalf << " soft edge pixels without blur";
}

TEST(Renderer, ThePanelShowsTextOnADarkPanelInTheMiddle) {
    SceneWindow w;
    w.load({{"objects", json::array({{{"name", "Air"},
                                      {"components", json::array({{{"type", "RenderSettings"},
                                                                   {"skyColor", {1, 1, 1}}}})}}})}});
    auto dark = [](Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    auto light = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    w.renderer.setPanel("CONTROLS\n> Jump: Space\n   Fly: F\n   Beam: G");
    const Frame f = w.frame();
    EXPECT_TRUE(light(f.at(5, 90))) << "the sky beside the panel";
    EXPECT_TRUE(dark(f.at(160, 170))) << "the panel near its bottom, below the text";
    int textPixels = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 50; x < 270; ++x) textPixels += light(f.at(x, y)) ? 1 : 0;
    EXPECT_GT(textPixels, 50) << "white text at the panel's top-left";
    w.renderer.setPanel("");
    EXPECT_TRUE(light(w.frame().at(160, 170))) << "an empty panel is none";
}

}  // namespace
