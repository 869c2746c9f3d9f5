// The Gameplay HUD's panels keep clear of each other and of the screen's edges on narrow and wide screens alike:
// the canvas matches the screen's height, so a 4:3 screen has a quarter less width for the same panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/UiDrawList.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

struct ScreenRect {
    Vec2 min, max;
    bool overlaps(const ScreenRect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Where the element is drawn, read back from where the HUD's own layout puts the screen's points in it.
ScreenRect drawnRect(const SceneObject& element, Vec2 screen) {
    const auto atOrigin = engine::elementPoint(element, screen, {0, 0});
    const auto atOne = engine::elementPoint(element, screen, {1, 1});
    if (!atOrigin || !atOne) throw std::runtime_error("not laid out: " + element.name());
    const Vec2 size = Vec2(1) / (*atOne - *atOrigin);
    const Vec2 min = -*atOrigin * size;
    return {min, min + size};
}

// The key hints' column at its tallest: the column packs the shown hints from the bottom, and the scene
// stands them in its fullest mode.
ScreenRect columnRect(const SceneObject& column, Vec2 screen) {
    ScreenRect all{Vec2(1e9f), Vec2(-1e9f)};
    for (int i = 0; i < column.transform().childCount(); ++i) {
        const ScreenRect hint = drawnRect(column.transform().child(i)->object(), screen);
        all = {glm::min(all.min, hint.min), glm::max(all.max, hint.max)};
    }
    return all;
}

// The window's frame-rate counter (F3) can show over any of it.
ScreenRect frameRateCounterRect(Vec2 screen) {
    const engine::UiRect box = engine::frameRateLine(screen).box;
    return {box.min, box.max};
}

// What shows at the same time: the play HUD (the helicopter's bar or the bomb's countdown, the hold or the
// tap button), a cutscene's subtitle and skip button, a conversation's panel.
const std::vector<std::vector<std::string>> shownTogether = {
    {"Canvas/HealthBar", "Canvas/Cash", "Canvas/Goal", "Canvas/HelicopterBar", "Canvas/HoldButton", "Canvas/KeyHints"},
    {"Canvas/HealthBar", "Canvas/Cash", "Canvas/Goal", "Canvas/Countdown", "Canvas/TapButton", "Canvas/KeyHints"},
    {"Canvas/HealthBar", "Canvas/Cash", "Canvas/Goal", "StoryCanvas/Subtitle", "StoryCanvas/Skip"},
    {"Canvas/HealthBar", "Canvas/Cash", "Canvas/Goal", "StoryCanvas/Dialogue/Panel"},
};

TEST(HudLayout, NoPanelsOrTheFrameRateCounterOverlapOrLeaveTheScreenAtFourThreeSixteenNineAndTwentyOneNine) {
    GameEngine e;
    e.addRunSystems();
    e.scenes().loadNow("Gameplay");
    e.frames(1);
    for (Vec2 screen : {Vec2{800, 600}, Vec2{1024, 768}, Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2560, 1080}}) {
        for (const auto& group : shownTogether) {
            std::vector<std::pair<std::string, ScreenRect>> rects;
            for (const std::string& path : group) {
                const SceneObject& o = e.at("HUD/" + path);
                rects.emplace_back(path, path.ends_with("KeyHints") ? columnRect(o, screen) : drawnRect(o, screen));
            }
            rects.emplace_back("frame-rate counter", frameRateCounterRect(screen));
            for (std::size_t a = 0; a < rects.size(); ++a) {
                const auto& [name, rect] = rects[a];
                SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)) + " " + name);
                EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= screen.x && rect.max.y <= screen.y)
                    << "off the screen: " << rect.min.x << "," << rect.min.y << " to " << rect.max.x << "," << rect.max.y;
                for (std::size_t b = a + 1; b < rects.size(); ++b)
                    EXPECT_FALSE(rect.overlaps(rects[b].second)) << "overlaps " << rects[b].first;
            }
        }
    }
}

// The Sandbox puts its teleport buttons at the top centre, under the counter.
TEST(HudLayout, TheSandboxsTeleportButtonsKeepClearOfTheFrameRateCounter) {
    GameEngine e;
    e.addRunSystems();
    e.scenes().loadNow("Sandbox");
    e.frames(1);
    for (Vec2 screen : {Vec2{800, 600}, Vec2{1280, 720}, Vec2{2560, 1080}})
        for (const char* button : {"Utilities/Teleport Buttons/Roof", "Utilities/Teleport Buttons/Street"})
            EXPECT_FALSE(drawnRect(e.at(button), screen).overlaps(frameRateCounterRect(screen)))
                << int(screen.x) << "x" << int(screen.y) << " " << button;
}

}  // namespace
