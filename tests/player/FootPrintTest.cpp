// A footprint shrinks linearly to nothing over its lifetime and then removes itself.
#include <gtest/gtest.h>

#include "player/FootPrint.h"
#include "support/Probe.h"

using namespace test;
using game::FootPrint;

namespace {

// Clears `*finite` if its object's scale is ever not finite once a frame's updates are done.
struct ScaleWatch : Component {
    bool* finite = nullptr;
    void lateUpdate() override {
        const Vec3 s = transform().localScale();
        if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.z)) *finite = false;
    }
};

TEST(FootPrint, ItHasHalfItsSizeHalfwayAndIsGoneAfterItsLifetime) {
    for (float lifetime : {2.0f, 0.5f, 0.0f}) {
        TestEngine e;
        SceneObject& print = e.instantiateEmpty("Print");
        print.transform().setLocalScale({0.4f, 1, 0.6f});
        print.addComponent<FootPrint>().Lifetime = lifetime;
        bool finite = true;
        print.addComponent<ScaleWatch>().finite = &finite;
        Ref<SceneObject> alive(&print);
        e.frames(1);  // its first frame marks the start
        const int halfway = static_cast<int>(lifetime * 30 + 0.5f);
        if (halfway > 0) {
            e.frames(halfway);
            EXPECT_NEAR(print.transform().localScale().x, 0.2f, 1e-3) << lifetime;
            EXPECT_NEAR(print.transform().localScale().z, 0.3f, 1e-3) << lifetime;
            e.frames(halfway - 1);
            EXPECT_TRUE(alive) << lifetime;
        }
        e.frames(2);
        EXPECT_FALSE(alive) << lifetime;
        EXPECT_TRUE(finite) << lifetime;
    }
}

}  // namespace
