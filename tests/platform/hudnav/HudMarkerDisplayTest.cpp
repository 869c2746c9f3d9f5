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

}  // namespace
