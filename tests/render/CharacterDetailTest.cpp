// Characters drawn coarser as they shrink on screen: the choice of level, and what a frame shows and sends.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Mesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CharacterDetail.h"
#include "render/Pixels.h"
#include "render/TestWindow.h"

using namespace test;

namespace {

TEST(CharacterDetail, TheLevelFollowsTheSizeOnScreenAndHoldsBetweenItsThresholds) {
    struct Step {
        float pixels;
        DetailLevel level;
    };
    // One character walking away and coming back: each change waits for the far side of its threshold.
    const std::vector<Step> walk = {
        {200, DetailLevel::Near}, {45, DetailLevel::Near}, {39, DetailLevel::Far}, {49, DetailLevel::Far},
        {3, DetailLevel::Far},    {51, DetailLevel::Near}, {300, DetailLevel::Near},
    };
    DetailLevel level = DetailLevel::Near;
    for (const Step& s : walk) {
        level = chooseDetail(level, s.pixels);
        EXPECT_EQ(level, s.level) << s.pixels << " px";
    }
}

// A test scene in the window with a physics world, so shadows find the ground.
struct CharacterWindow : WindowedEngine {
    CharacterWindow() { addSystem<PhysicsWorld>(); }
};

json part(const std::string& name, const char* primitive, Vec3 position, Vec3 scale, Color color) {
    return {{"name", name},
            {"transform", {{"position", {position.x, position.y, position.z}}, {"scale", {scale.x, scale.y, scale.z}}}},
            {"components", json::array({{{"type", "MeshFilter"}, {"primitive", primitive}},
                                        {{"type", "MeshRenderer"}, {"material", {{"color", {color.r, color.g, color.b}}}}}})}};
}

// A figure of round parts about 1.9 m tall standing at `z`, with a ground shadow or without.
json figure(float z, bool shadow) {
    json o = {{"name", "Figure"},
              {"transform", {{"position", {0, 0, z}}}},
              {"children", json::array({part("Body", "Capsule", {0, 1.15f, 0}, {0.45f, 0.4f, 0.3f}, {0.2f, 0.3f, 0.8f}),
                                        part("Head", "Sphere", {0, 1.7f, 0}, {0.28f, 0.32f, 0.28f}, {0.9f, 0.7f, 0.55f}),
                                        part("LeftLeg", "Capsule", {-0.12f, 0.4f, 0}, {0.16f, 0.4f, 0.16f}, {0.1f, 0.1f, 0.1f}),
                                        part("RightLeg", "Capsule", {0.12f, 0.4f, 0}, {0.16f, 0.4f, 0.16f}, {0.1f, 0.1f, 0.1f})})}};
    if (shadow) o["components"] = json::array({{{"type", "GroundShadow"}, {"radius", 0.45}}});
    return o;
}

json street(float figureZ, bool shadow) {
    return {{"objects",
             json::array({{{"name", "Camera"},
                           {"tag", "MainCamera"},
                           {"transform", {{"position", {0, 3, -4}}, {"rotation", {20, 0, 0}}}},
                           {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 60}}})}},
                          {{"name", "Sun"}, {"transform", {{"rotation", {40, 60, 0}}}}, {"components", json::array({{{"type", "Light"}}})}},
                          {{"name", "Ground"},
                           {"transform", {{"position", {0, -0.5f, 50}}, {"scale", {200, 1, 200}}}},
                           {"components", json::array({{{"type", "MeshFilter"}, {"primitive", "Box"}},
                                                       {{"type", "MeshRenderer"}, {"material", {{"color", {0.8f, 0.8f, 0.75f}}}}},
                                                       {{"type", "BoxCollider"}}})}},
                          figure(figureZ, shadow)})}};
}

int differingPixels(const Frame& a, const Frame& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.rgb.size(); i += 3) n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
    return n;
}

// A character's parts are drawn as they would be on their own, near and far off (where its round parts, a few
// pixels across, have the fewest facets), also after a trip far off and back.
TEST(CharacterDetail, ACharactersPartsAreDrawnAsTheyWouldBeAlone) {
    CharacterWindow alone, character;
    for (CharacterWindow* w : {&alone, &character}) w->renderer.setShadowQuality(ShadowQuality::Off);
    alone.load(street(0, false));
    character.load(street(0, true));
    const Frame reference = alone.frame();
    ASSERT_EQ(differingPixels(reference, character.frame()), 0);
    const std::size_t nearTriangles = character.renderer.trianglesSent();

    alone.find("Figure")->transform().setPosition({0, 0, 80});
    character.find("Figure")->transform().setPosition({0, 0, 80});
    EXPECT_EQ(differingPixels(alone.frame(), character.frame()), 0);
    EXPECT_EQ(character.renderer.trianglesSent(), alone.renderer.trianglesSent());
    EXPECT_LT(character.renderer.trianglesSent() * 3, nearTriangles) << "the ground is 12 triangles";

    character.find("Figure")->transform().setPosition({0, 0, 0});
    EXPECT_EQ(differingPixels(reference, character.frame()), 0) << "back near, it is drawn in full again";
}

// Near, the High shadow is the figure flattened along the sun; far off it is the round blob the Low one is.
TEST(CharacterDetail, AFarCharactersShadowIsTheBlobAlone) {
    CharacterWindow high, low;
    high.renderer.setShadowQuality(ShadowQuality::High);
    low.renderer.setShadowQuality(ShadowQuality::Low);
    high.load(street(0, true));
    low.load(street(0, true));
    for (int i = 0; i < 2; ++i) high.frame(), low.frame();  // the shadows find the ground in the first frame
    EXPECT_GT(high.renderer.trianglesSent(), low.renderer.trianglesSent()) << "near, the figure is flattened";

    high.find("Figure")->transform().setPosition({0, 0, 10});
    low.find("Figure")->transform().setPosition({0, 0, 10});
    for (int i = 0; i < 2; ++i) high.frame(), low.frame();
    const Frame highFrame = high.frame(), lowFrame = low.frame();
    EXPECT_EQ(high.renderer.trianglesSent(), low.renderer.trianglesSent());
    EXPECT_EQ(differingPixels(highFrame, lowFrame), 0);
    high.renderer.setShadowQuality(ShadowQuality::Off);
    EXPECT_GT(differingPixels(highFrame, high.frame()), 5) << "the blob is drawn";
}

// A near character's flattened shadow goes part by part: a part a pixel or two across on screen casts the
// shadow of its six-sided mesh, a larger one that of its coarse mesh.
TEST(CharacterDetail, ATinyPartCastsTheShadowOfItsFewestFacets) {
    CharacterWindow high, off;
    high.renderer.setShadowQuality(ShadowQuality::High);
    off.renderer.setShadowQuality(ShadowQuality::Off);
    json scene = street(0, true);
    scene["objects"][3]["children"] = json::array({part("Body", "Capsule", {0, 1.15f, 0}, {0.6f, 0.4f, 0.4f}, {0.2f, 0.3f, 0.8f}),
                                                   part("Hand", "Sphere", {0.4f, 1, 0}, {0.08f, 0.08f, 0.08f}, {0.9f, 0.7f, 0.55f})});
    high.load(scene);
    off.load(scene);
    for (int i = 0; i < 2; ++i) high.frame(), off.frame();  // the shadows find the ground in the first frame
    const auto triangles = [](const std::shared_ptr<const Mesh>& mesh) { return mesh->indices.size() / 3; };
    const auto capsule = sharedPrimitive({PrimitiveType::Capsule}), sphere = sharedPrimitive({PrimitiveType::Sphere});
    EXPECT_EQ(high.renderer.trianglesSent() - off.renderer.trianglesSent(),
              triangles(capsule->coarse) + triangles(sphere->coarse->coarse));
}

}  // namespace
