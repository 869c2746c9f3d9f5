// The UI model laid out on a screen: canvas scale, rects, drawing order, visibility, alpha, fill and text.
#include <gtest/gtest.h>

#include "platform/graphics/UiDrawList.h"
#include "support/Probe.h"

using namespace test;

namespace {

const FontAtlas& font() {
    static const std::unique_ptr<FontAtlas> f = FontAtlas::load(FontAtlas::defaultFont);
    return *f;
}

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

// The height decides, unless the screen is narrower than the reference: then the width does, so the layout's
// corners (health bar, goal panel, cash) never run into each other.
TEST(UiLayout, CanvasesMatchTheScreenHeightOrANarrowerScreensWidth) {
    Canvas c;
    c.referenceResolution = {1920, 1080};
    // The smaller of the two ratios wins. Here both are 2/3; at 1440 x 1080 the width gives 0.75
    // against 1, and at 1280 x 800 it gives 0.67 against 0.74.
    EXPECT_FLOAT_EQ(canvasScale(c, {1280, 720}), 2.0f / 3);
    EXPECT_FLOAT_EQ(canvasScale(c, {1920, 1080}), 1);
    EXPECT_FLOAT_EQ(canvasScale(c, {2560, 1080}), 1) << "wider: the height decides";
    EXPECT_FLOAT_EQ(canvasScale(c, {1440, 1080}), 0.75f) << "4:3: the width decides";
    EXPECT_FLOAT_EQ(canvasScale(c, {1280, 800}), 2.0f / 3) << "16:10";
    // A zero reference would otherwise be a division by zero.
    c.referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(canvasScale(c, {1280, 720}), 1) << "no reference: no scaling";
}

TEST(UiLayout, RectsFollowAnchorsPivotAndSize) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Vec2 min, max, pivotPoint;
    };
    // A parent of 400 x 200. In the centred case the anchor is its middle (300, 200), the position
    // moves the pivot to (310, 220), and half of 100 x 50 on each side gives the corners. Where
    // the anchors are apart, sizeDelta is added to the span between them: 400 - 20 = 380 wide and
    // 200 - 40 = 160 high.
    const UiRect parent{{100, 100}, {500, 300}};
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {260, 195}, {360, 245}, {310, 220}},
        {"stretched and inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120}, {490, 280}, {300, 200}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 10}, {105, 105}, {135, 115}, {105, 105}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {100, 250}, {500, 290}, {300, 290}},
    };
    for (const Case& c : cases) {
        RectTransform r;
        r.anchorMin = c.anchorMin, r.anchorMax = c.anchorMax, r.pivot = c.pivot;
        r.anchoredPosition = c.position, r.sizeDelta = c.sizeDelta;
        Vec2 pivot;
        const UiRect rect = layoutRect(r, parent, &pivot);
        SCOPED_TRACE(c.name);
        expectNear(rect.min, c.min);
        expectNear(rect.max, c.max);
        expectNear(pivot, c.pivotPoint);
    }
}

// A scene with canvases listed in the opposite of their sorting order, and with green images that
// are inactive themselves or sit under an inactive canvas. A green quad in the list would mean
// that an inactive object was drawn.
struct UiScene : TestEngine {
    UiDrawList list;
    UiScene() {
        auto scene = std::make_unique<Scene>(*this, "ui");
        SceneLoader(*this).buildScene(json::parse(R"({"objects": [
          {"name": "Hud", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 1}],
           "children": [
            {"name": "Panel", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
              {"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "sprite": "panel"}],
             "children": [
              {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
                {"type": "Image", "color": [0, 1, 0]}]},
              {"name": "Bar", "transform": {"scale": [2, 1, 1]}, "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [10, 10], "sizeDelta": [200, 20]},
                {"type": "Image", "color": [1, 0, 0], "filled": true, "fillAmount": 0.25}]},
              {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                 "sizeDelta": [600, 100]},
                {"type": "Text", "text": "Hi there", "fontSize": 48, "color": [1, 1, 1], "alignment": "UpperLeft"}]}
            ]}]},
          {"name": "Back", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [
            {"name": "Fill", "components": [{"type": "Image", "color": [0, 0, 1]}]}]},
          {"name": "Off", "active": false, "components": [{"type": "Canvas"}], "children": [
            {"name": "Ghost", "components": [{"type": "Image", "color": [0, 1, 0]}]}]}
        ]})"), "ui.json", *scene);
        activateScene(std::move(scene));
    }
    // Rebuilds the list for a 1280 x 720 screen, where the Hud canvas has a scale of 2/3. A null
    // font leaves the text out, so the tests of rects can count on fixed quad positions.
    void build(const FontAtlas* f = &font()) { list.build(*this, {1280, 720}, f); }
};

TEST(UiDrawList, DrawsCanvasesInSortingOrderAndSkipsInactiveObjects) {
    UiScene ui;
    ui.build(nullptr);
    const auto& q = ui.list.quads();
    ASSERT_EQ(q.size(), 3u) << "back fill, panel, bar; nothing green; no text without a font";
    EXPECT_EQ(q[0].color, (Color{0, 0, 1, 1})) << "the lower sorting order first";
    // The image has no RectTransform and still fills the screen. Corner 2 is the top right one,
    // corner 0 the bottom left.
    expectNear(q[0].corners[2], {1280, 720});
    EXPECT_EQ(q[1].shape, UiShape::Rounded);
    // Building the list also writes the scale it worked out back into the canvas.
    EXPECT_FLOAT_EQ(ui.find("Hud")->getComponent<Canvas>()->scaleFactor, 2.0f / 3);
}

TEST(UiDrawList, ScalesRectsAndCarriesAlphaFillAndTransforms) {
    UiScene ui;
    ui.build(nullptr);
    const UiQuad& panel = ui.list.quads()[1];
    // 50 canvas units in from each edge of a 1920 x 1080 canvas, at 2/3 of a pixel per unit.
    expectNear(panel.corners[0], {100.0f / 3, 100.0f / 3});
    // The far edges are 1920 - 50 and 1080 - 50 units, times 2/3.
    expectNear(panel.corners[2], {1280 - 100.0f / 3, 720 - 100.0f / 3});
    EXPECT_FLOAT_EQ(panel.color.a, 0.8f * 0.5f) << "sprite alpha times the group's";
    EXPECT_NEAR(panel.cornerRadius, 8, 1e-4) << "12 units";

    const UiQuad& bar = ui.list.quads()[2];
    // The bar has no group of its own; the 0.5 comes from the panel above it.
    EXPECT_FLOAT_EQ(bar.color.a, 0.5f);
    EXPECT_EQ(bar.fillMethod, FillMethod::Horizontal);
    // The fill travels with the quad as a number. The corners below still span the full bar and
    // are not cut to a quarter.
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    // From (60, 60) units; the x scale of 2 doubles the width about the bottom-left pivot.
    expectNear(bar.corners[0], {40, 40});
    // Right edge: 60 + 200 * 2 = 460 units, or 306.67 pixels. The y scale is 1, so the top is at
    // 60 + 20 = 80 units.
    expectNear(bar.corners[2], {(60 + 400) * 2.0f / 3, 80 * 2.0f / 3});
    // The size includes the transform's scale, so it agrees with the distance between the corners.
    expectNear(bar.size, {400 * 2.0f / 3, 20 * 2.0f / 3});

    ui.find("Hud/Panel")->getComponent<CanvasGroup>()->alpha = 0;
    // `panel` and `bar` refer into the list that is rebuilt here, so they must not be read after
    // this; the check asks for the quads afresh.
    ui.build(nullptr);
    EXPECT_EQ(ui.list.quads().size(), 1u) << "a transparent group hides its whole subtree";
}

TEST(UiDrawList, LaysTextOutInsideItsRect) {
    UiScene ui;
    ui.build();
    std::vector<UiQuad> glyphs;
    for (const UiQuad& q : ui.list.quads())
        if (q.shape == UiShape::Glyph) glyphs.push_back(q);
    ASSERT_EQ(glyphs.size(), 7u) << "one per visible character";
    // The label's rect: 600 x 100 units hanging from the panel's top-left corner (50, 1030).
    // Glyph quads reach past the ink by the distance-field margin.
    const float s = 2.0f / 3, margin = FontAtlas::padding * 48 / font().pixelHeight() * s;
    // The margin goes from atlas pixels to font units by 48 / pixelHeight and on to screen pixels
    // by s. The limits are 50 to 50 + 600 units across and 1030 - 100 to 1030 units up, each
    // widened by that margin. The colour check shows the panel's group alpha reaching text as
    // well.
    for (const UiQuad& g : glyphs) {
        EXPECT_EQ(g.color, (Color{1, 1, 1, 0.5f}));
        for (Vec2 c : g.corners) {
            EXPECT_GE(c.x, 50 * s - margin);
            EXPECT_LE(c.x, 650 * s + margin);
            EXPECT_GE(c.y, 930 * s - margin);
            EXPECT_LE(c.y, 1030 * s + margin);
        }
    }
}

// Needs neither a canvas nor an engine: the rect and the font size are taken as pixels, with no
// canvas scale, which is why the margin here has no factor for it. Of the 6 characters the space
// gives no quad.
TEST(UiDrawList, AddsOverlayTextInScreenPixels) {
    UiDrawList list;
    list.addText(font(), "60 fps", 20, TextAlignment::UpperLeft, {{8, 680}, {208, 712}}, {1, 1, 0, 1});
    ASSERT_EQ(list.quads().size(), 5u);
    const float margin = FontAtlas::padding * 20 / font().pixelHeight();
    // The first glyph stands at the upper left of the rect, so its left edge and its top are the
    // ones that would stick out first.
    EXPECT_GE(list.quads()[0].corners[0].x, 8 - margin);
    EXPECT_LE(list.quads()[0].corners[2].y, 712 + margin);
}

}  // namespace
