// Which button the pointer presses: layout, drawing order, raycast targets and groups that let it through.
#include <gtest/gtest.h>

#include "platform/graphics/UiDrawList.h"
#include "support/Probe.h"

using namespace test;

namespace {

struct PointerScene : TestEngine {
    PointerScene() {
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
    Button* button(const char* path) { return find(path)->getComponent<Button>(); }
    Button* at(Vec2 point, Vec2 screen = {1920, 1080}) { return buttonAt(*this, screen, point); }
};

TEST(UiPointer, FindsTheTopmostButtonUnderThePointer) {
    PointerScene ui;
    struct Case {
        const char* name;
        Vec2 point;
        const char* button;  // null: no button
    };
    const Case cases[] = {
        {"centre: through a decoration that is no target, onto the label, to its button", {960, 540}, "Menu/Play"},
        {"the edge of the rect counts", {860, 490}, "Menu/Play"},
        {"just outside", {859, 540}, nullptr},
        {"widened by its scale", {1150, 340}, "Menu/Quit"},
        {"a higher canvas's image covers the button under it", {960, 1000}, nullptr},
        {"a group that does not block lets the pointer through", {100, 100}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui.at(c.point), c.button ? ui.button(c.button) : nullptr);
    }
    EXPECT_EQ(ui.at({480, 270}, {960, 540}), ui.button("Menu/Play")) << "the canvas scales with the screen";
    EXPECT_FALSE(ui.at({1150, 340})->isInteractable()) << "a disabled button still catches the click, and ignores it";

    ui.find("Overlay/Banner")->setActive(false);
    EXPECT_EQ(ui.at({960, 1000}), ui.button("Menu/Top")) << "inactive objects take no pointer";
    ui.find("Menu/Ghost")->getComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_EQ(ui.at({960, 540}), ui.button("Menu/Ghost/GhostButton")) << "a blocking group's later sibling is on top";
}

}  // namespace
