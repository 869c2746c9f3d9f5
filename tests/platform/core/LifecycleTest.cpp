/*
 * Pins down the order in which the engine calls component hooks, from loading and activation to
 * destruction. Probes write "object.hook" into one shared journal, and the tests clear it between
 * steps so that each expectation covers only what happened since. Some hooks run inside the call
 * that causes them, while starts, updates and deferred destruction need a frame to be stepped.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Probe.h"

using namespace test;
using ::testing::ElementsAre;

namespace {

std::vector<std::string>& journal() { return Probe::journal(); }

TEST(Lifecycle, LoadedSceneWakesEverythingBeforeAnyStart) {
    TestEngine e;
    e.scenes().loadNow("First");
    // Awake and onEnable run per object during the load; starts wait for the first frame.
    EXPECT_THAT(journal(), ElementsAre("A.awake", "A.onEnable", "C.awake", "C.onEnable", "B.awake", "B.onEnable"));
    journal().clear();
    e.frames(1);
    EXPECT_THAT(journal(), ElementsAre("A.start", "C.start", "B.start"));
    // The first update comes in the same frame as the start.
    EXPECT_EQ(e.find("A")->getComponent<Probe>()->updates, 1);
    // Hidden starts inactive and got no hook at all.
    EXPECT_FALSE(e.activeScene().find("Hidden")->activeInHierarchy());
}

TEST(Lifecycle, LateActivationRunsCreationAndEnableInsideTheCall) {
    TestEngine e;
    e.scenes().loadNow("First");
    e.frames(1);
    journal().clear();
    SceneObject* hidden = e.activeScene().find("Hidden");
    hidden->setActive(true);
    EXPECT_THAT(journal(), ElementsAre("Hidden.awake", "Hidden.onEnable", "Inner.awake", "Inner.onEnable"));
    journal().clear();
    // Switched off and on before any frame has run, so the start is still pending. It must run
    // once in the next frame, not twice or never.
    hidden->setActive(false);
    hidden->setActive(true);  // awake runs once only
    EXPECT_THAT(journal(), ElementsAre("Hidden.onDisable", "Inner.onDisable", "Hidden.onEnable", "Inner.onEnable"));
    journal().clear();
    e.frames(1);
    EXPECT_THAT(journal(), ElementsAre("Hidden.start", "Inner.start"));
}

TEST(Lifecycle, DisabledComponentWakesButIsNotEnabledOrUpdated) {
    TestEngine e;
    auto& o = e.instantiateEmpty("o", nullptr);
    // Inactive while the component is added and disabled, so that no hook runs before the object
    // is switched on.
    o.setActive(false);
    auto& p = o.addComponent<Probe>();
    p.setEnabled(false);
    o.setActive(true);
    EXPECT_THAT(journal(), ElementsAre("o.awake"));
    e.frames(2);
    EXPECT_EQ(p.updates, 0);
    p.setEnabled(true);
    e.frames(1);
    EXPECT_THAT(journal(), ElementsAre("o.awake", "o.onEnable", "o.start"));
    // Enabling gives start and the first update in one frame; the two frames spent disabled are
    // not made up for.
    EXPECT_EQ(p.updates, 1);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    TestEngine e;
    auto& parent = e.instantiateEmpty("parent");
    parent.addComponent<Probe>();
    e.instantiateEmpty("child", &parent.transform()).addComponent<Probe>();
    Ref<SceneObject> ref(&parent);
    e.frames(1);
    journal().clear();
    e.destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(journal().empty());
    e.frames(1);
    EXPECT_FALSE(ref);
    // The whole subtree is disabled before anything in it is destroyed, parents first in both
    // passes.
    EXPECT_THAT(journal(), ElementsAre("parent.onDisable", "child.onDisable", "parent.onDestroy", "child.onDestroy"));
    EXPECT_EQ(e.find("child"), nullptr);
}

TEST(Lifecycle, DelayedDestroyAndComponentDestroy) {
    TestEngine e;
    auto& o = e.instantiateEmpty("o");
    auto& p = o.addComponent<Probe>();
    Ref<Probe> probe(&p);
    e.destroy(p);
    e.frames(1);
    EXPECT_FALSE(probe);
    // Destroying a component leaves its object in place.
    EXPECT_NE(e.find("o"), nullptr);
    Ref<SceneObject> ref(&o);
    e.destroy(o, 1.0f);
    // One second is 60 frames. Checking after 59 and 61 keeps rounding of the summed frame times
    // out of the result.
    e.frames(59);
    EXPECT_TRUE(ref);
    e.frames(2);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, LookUps) {
    TestEngine e;
    e.scenes().loadNow("First");
    EXPECT_EQ(e.findWithTag("Enemy")->name(), "B");
    EXPECT_EQ(e.findObjectsOfType<Probe>().size(), 3u);           // Hidden's probes are inactive
    // Counting inactive objects adds the probes on Hidden and Inner.
    EXPECT_EQ(e.findObjectsOfType<Probe>(true).size(), 5u);
    EXPECT_EQ(e.find("A/C")->name(), "C");
    SceneObject& a = *e.find("A");
    // Both searches begin at the object itself, so its own probe wins over one on a child or
    // parent.
    EXPECT_EQ(a.getComponentInChildren<Probe>(), a.getComponent<Probe>());
    EXPECT_EQ(e.find("C")->getComponentInParent<Probe>(), e.find("C")->getComponent<Probe>());
    EXPECT_EQ(e.find("Hidden"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(e.layers().nameToLayer("Target"), 8);
    EXPECT_EQ(e.layers().nameToLayer("Ignore Raycast"), 2);
    // One bit per layer: Target is layer 8 and Default layer 0, giving 256 + 1 = 257.
    EXPECT_EQ(e.layers().mask({"Target", "Default"}), (1u << 8) | 1u);
}

TEST(Lifecycle, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("boom"); }
    };
    TestEngine e;
    e.instantiateEmpty("bad").addComponent<Thrower>();
    auto& p = e.instantiateEmpty("good").addComponent<Probe>();
    e.frames(2);
    // The good object was created after the throwing one and still gets its update in both frames.
    EXPECT_EQ(p.updates, 2);
    EXPECT_TRUE(e.log().contains("boom"));
}

}  // namespace
