// What the pointer touches: layout, drawing order, raycast targets and groups that let it through.
#include <gtest/gtest.h>

#include "platform/graphics/UiDrawList.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Two overlapping canvases of 1920 x 1080 units, y counted up from the bottom left. Play and its
// Label cover 860..1060 x 490..590, Quit 760..1160 x 290..390 once its scale of 2 doubles the
// width, Top 860..1060 x 980..1080 and Banner the whole strip above 980; Ghost and GhostButton
// fill the canvas. The expected results below are worked out from these numbers, so moving a rect
// means working them out again.
struct PointerScene : TestEngine {
    PointerScene() {
        // The scene is filled through a reference before it is handed over; after the move this
        // pointer is empty.
        auto scene = std::make_unique<Scene>(*this, "pointer");
        SceneLoader(*this).buildScene(json::parse(R"({"objects": [
          {"name": "Overlay", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 5}],
           "children": [
            {"name": "Banner", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
              {"type": "Image"}]},
            {"name": "Decor", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "raycastTarget": false}]}]},
          {"name": "Menu", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
            {"name": "Top", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Button"}]},
            {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"}],
             "children": [
              {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Play"}]}]},
            {"name": "Quit", "transform": {"scale": [2, 1, 1]}, "components": [
              {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Button", "interactable": false}]},
            {"name": "Ghost", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "CanvasGroup", "blocksRaycasts": false}, {"type": "Image"}],
             "children": [
              {"name": "GhostButton", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image"}, {"type": "Button"}]}]}]}
        ]})"), "pointer.json", *scene);
        activateScene(std::move(scene));
    }
    // At the default screen size a canvas unit is one pixel, so points can be read straight off
    // the layout.
    SceneObject* at(Vec2 point, Vec2 screen = {1920, 1080}) { return elementAt(*this, screen, point); }
};

TEST(UiPointer, FindsTheTopmostElementUnderThePointer) {
    PointerScene ui;
    struct Case {
        const char* name;
        Vec2 point;
        const char* element;  // null: none
    };
    // Decor spans 760..1160 x 340..740 and so lies over the first three points; being no raycast
    // target, it must neither hide the label nor be found itself at 859. Quit is found although it
    // is not interactable.
    const Case cases[] = {
        {"centre: through a decoration that is no target, onto the label", {960, 540}, "Menu/Play/Label"},
        {"the edge of the rect counts", {860, 490}, "Menu/Play/Label"},
        {"just outside", {859, 540}, nullptr},
        {"widened by its scale", {1150, 340}, "Menu/Quit"},
        {"a higher canvas's image covers the button under it", {960, 1000}, "Overlay/Banner"},
        {"a group that does not block lets the pointer through", {100, 100}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui.at(c.point), c.element ? ui.find(c.element) : nullptr);
    }
    // On a screen half as wide and high, pixel (480, 270) is canvas point (960, 540), the middle
    // of Play.
    EXPECT_EQ(ui.at({480, 270}, {960, 540}), ui.find("Menu/Play/Label")) << "the canvas scales with the screen";

    ui.find("Overlay/Banner")->setActive(false);
    EXPECT_EQ(ui.at({960, 1000}), ui.find("Menu/Top")) << "inactive objects take no pointer";
    // Ghost comes after Play among Menu's children and its own child is drawn over it, so
    // GhostButton wins once the group blocks.
    ui.find("Menu/Ghost")->getComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(ui.at({960, 540}), ui.find("Menu/Ghost/GhostButton")) << "a blocking group's later sibling is on top";
}

TEST(UiPointer, PlacesThePointerInAnElementsRect) {
    PointerScene ui;
    auto point = [&](const char* path, Vec2 p, Vec2 screen = {1920, 1080}) {
        // An empty answer becomes -9, which no expected fraction equals, so it fails the
        // comparison.
        return elementPoint(*ui.find(path), screen, p).value_or(Vec2(-9));
    };
    EXPECT_EQ(point("Menu/Play", {960, 540}), Vec2(0.5f, 0.5f));
    EXPECT_EQ(point("Menu/Play", {480, 270}, {960, 540}), Vec2(0.5f, 0.5f)) << "laid out for the screen's size";
    EXPECT_EQ(point("Menu/Play/Label", {860, 590}), Vec2(0, 1)) << "top-left corner";
    // Quit spans 760..1160 after scaling: (1150 - 760) / 400 = 0.975. Unscaled, at 860..1060, it
    // would read 1.45.
    const Vec2 scaled = point("Menu/Quit", {1150, 340});
    EXPECT_NEAR(scaled.x, 0.975f, 1e-5f) << "the transform's scale about the pivot counts";
    EXPECT_NEAR(scaled.y, 0.5f, 1e-5f);
    EXPECT_EQ(point("Menu/Play", {1060 + 100, 540}), Vec2(1.5f, 0.5f)) << "outside reads beyond 0 to 1";

    Scene& scene = ui.activeScene();
    SceneObject& loose = scene.createObject("loose");
    loose.addComponent<RectTransform>();
    EXPECT_FALSE(elementPoint(loose, {1920, 1080}, {0, 0})) << "under no canvas";
}

}  // namespace
