#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "support/Probe.h"

using namespace test;

namespace {

// A camera at the origin looking along +Z, the player beside it, and the marker display.
struct Markers : ::testing::Test {
    TestEngine e;
    Camera& camera = makeCamera();
    Transform& player = e.instantiateEmpty("Player").transform();
    HudNavigationSystem& system = makeSystem();
    HudMarkerDisplay& display = e.instantiateEmpty("Display").addComponent<HudMarkerDisplay>();

    Camera& makeCamera() {
        SceneObject& o = e.instantiateEmpty("Main");
        o.setTag("MainCamera");
        return o.addComponent<Camera>();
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
    // Behind and to the left: held at the left edge, not mirrored to the right.
    EXPECT_NEAR(markers[1].first.x, display.edgeMargin, 1e-3f);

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

}  // namespace
