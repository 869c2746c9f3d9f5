#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "support/Probe.h"

using namespace test;

namespace {

// A camera at the origin looking along +Z, the player beside it, and the marker display on a 1920 x 1080 canvas.
struct Markers : ::testing::Test {
    TestEngine e;
    Camera& camera = makeCamera();
    Transform& player = e.instantiateEmpty("Player").transform();
    HudNavigationSystem& system = makeSystem();
    HudMarkerDisplay& display = makeDisplay();

    Camera& makeCamera() {
        SceneObject& o = e.instantiateEmpty("Main");
        o.setTag("MainCamera");
        return o.addComponent<Camera>();
    }
    HudMarkerDisplay& makeDisplay() {
        SceneObject& hud = e.instantiateEmpty("Hud");
        hud.addComponent<Canvas>();
        return e.instantiateEmpty("Display", &hud.transform()).addComponent<HudMarkerDisplay>();
    }
    HudNavigationSystem& makeSystem() {
        auto& s = e.instantiateEmpty("System").addComponent<HudNavigationSystem>();
        s.playerTransform = &player;
        return s;
    }
    HudNavigationElement& element(const char* label, Vec3 at) {
        SceneObject& o = e.instantiateEmpty(label);
        o.transform().setPosition(at);
        auto& m = o.addComponent<HudNavigationElement>();
        m.label = label;
        return m;
    }
    // The markers shown, as (anchor, caption).
    std::vector<std::pair<Vec2, std::string>> shown() {
        std::vector<std::pair<Vec2, std::string>> out;
        for (int i = 0; i < display.transform().childCount(); ++i) {
            SceneObject& m = display.transform().child(i)->object();
            if (!m.activeSelf()) continue;
            out.emplace_back(m.getComponent<RectTransform>()->anchorMin,
                             m.transform().find("Label")->object().getComponent<Text>()->text);
        }
        return out;
    }
};

TEST_F(Markers, AMarkerSitsOverItsPlaceOnScreenOrAtTheEdgeTowardItAndHidesWithItsElement) {
    display.height = 0;
    HudNavigationElement& ahead = element("Ahead", {0, 0, 20});
    HudNavigationElement& behind = element("Behind", {-5, 0, -20});
    e.frames(1);
    auto markers = shown();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_NEAR(markers[0].first.x, 0.5f, 1e-3f);
    EXPECT_NEAR(markers[0].first.y, 0.5f, 1e-3f);
    EXPECT_EQ(markers[0].second, "Ahead  20 m");
    // Behind and to the left: held at the left edge, not mirrored to the right, where its label (centred in a
    // box 260 units wide, which a name and a distance fill) is not cut off.
    EXPECT_NEAR(markers[1].first.x, 130.0f / 1920, 1e-3f);

    behind.hideWithinDistance = 30;
    ahead.object().setActive(false);
    e.frames(1);
    EXPECT_TRUE(shown().empty());
    const int made = display.transform().childCount();
    ahead.object().setActive(true);
    e.frames(3);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(display.transform().childCount(), made) << "markers are reused, not made again";
}

// Places in a row, or several held at the same edge, would stack their labels on each other: each marker that
// would cover one before it moves a row (40 canvas units) toward the middle of the screen.
TEST_F(Markers, AMarkerThatWouldCoverAnotherMovesARowTowardTheMiddle) {
    display.height = 0;
    element("Near", {0, 2, 20});
    element("Far", {0.1f, 2.05f, 20.5f});
    element("Farther", {-0.1f, 2.1f, 21});
    element("Aside", {6, 2, 20});
    element("Below", {0, -2, 20});
    element("Under", {0.1f, -2.05f, 20.5f});
    e.frames(1);
    std::vector<float> lifts;
    for (int i = 0; i < display.transform().childCount(); ++i)
        lifts.push_back(display.transform().child(i)->object().getComponent<RectTransform>()->anchoredPosition.y);
    EXPECT_EQ(lifts, (std::vector<float>{0, -40, -80, 0, 0, 40}))
        << "above the middle they move down, below it up; one well aside stays";
}

// A marker held at the screen's edge would cover a panel of the HUD there (the cash at the top right, a column
// of hints at the side): it moves away from that edge until its dot and label clear the panel, and stays at the
// edge while the panel is hidden.
TEST_F(Markers, AMarkerHeldAtTheEdgeKeepsClearOfTheHudsPanels) {
    struct Case {
        const char* name;
        Vec3 place;               // off screen: above and to the right, or far to the right
        Vec2 anchor, position, size;  // the panel's, on the 1920 x 1080 canvas
        Vec2 cleared;             // where the marker's anchor stands then, canvas units
    };
    const Case cases[] = {
        // Held at the top at 85% of the width; the panel spans 1540..1780 x 1005..1055: below it, by its
        // label's 48 units above the anchor.
        {"top", {124.444f, 100, 20}, {1, 1}, {-140, -50}, {240, 50}, {0.85f * 1920, 1005 - 48}},
        // Held at the right edge half way up; the panel spans 1720..1920: left of it, by half a label's 130.
        {"side", {100, 0, 1}, {1, 0.5f}, {-100, 0}, {200, 200}, {1720 - 130, 540}},
    };
    display.height = 0;
    SceneObject& panel = e.instantiateEmpty("Panel", display.transform().parent());
    auto& rect = panel.addComponent<RectTransform>();
    display.keepClearOf = {&rect};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect.anchorMin = rect.anchorMax = c.anchor;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        HudNavigationElement& target = element(c.name, c.place);
        panel.setActive(true);
        e.frames(1);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_NEAR(shown()[0].first.x * 1920, c.cleared.x, 0.5f);
        EXPECT_NEAR(shown()[0].first.y * 1080, c.cleared.y, 0.5f);

        panel.setActive(false);
        e.frames(1);
        const Vec2 atEdge = shown()[0].first * Vec2(1920, 1080);
        EXPECT_TRUE(atEdge.x > c.cleared.x + 50 || atEdge.y > c.cleared.y + 50) << "back at the edge";
        target.object().setActive(false);
    }
}

}  // namespace
