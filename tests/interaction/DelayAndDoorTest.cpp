// Delayed hooks and doors, stepped frame by frame.
#include <gtest/gtest.h>

#include "interaction/DelayEvents.h"
#include "interaction/Door.h"
#include "support/Probe.h"

using namespace test;
using game::DelayEvents;
using game::Door;

namespace {

// Counts how often DelayEvent fires. The constructor runs one frame after adding the listener, so
// each test starts from a component that is already running.
struct Delays : TestEngine {
    SceneObject& object = instantiateEmpty("Timer");
    DelayEvents& delays = object.addComponent<DelayEvents>();
    int fired = 0;
    Delays() {
        delays.DelayEvent.addListener([this] { ++fired; });
        frames(1);
    }
    // Adding a half rounds to the nearest frame. The cast alone truncates, so a product a hair
    // under 27 would run 26 frames.
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
};

TEST(DelayEvents, ANoughtDelayFiresOnTheNextFrameNotInsideTheCall) {
    Delays d;
    d.delays.CallAfterDelay(0);
    EXPECT_EQ(d.fired, 0);
    d.frames(1);
    EXPECT_EQ(d.fired, 1);
    d.frames(5);
    EXPECT_EQ(d.fired, 1);
}

TEST(DelayEvents, EachCallWaitsOnItsOwn) {
    Delays d;
    d.delays.CallAfterDelay(1);
    d.seconds(0.5f);
    d.delays.CallAfterDelay(1);
    // The first call has now waited 30 + 27 = 57 of its 60 frames. Six more bring it to 63 but the
    // second call to just 33, and the last 30 bring the second to 63.
    d.seconds(0.45f);
    EXPECT_EQ(d.fired, 0);
    d.seconds(0.1f);
    EXPECT_EQ(d.fired, 1);
    d.seconds(0.5f);
    EXPECT_EQ(d.fired, 2);
}

TEST(DelayEvents, StandStillWhileTheTimeScaleIsZero) {
    Delays d;
    d.delays.CallAfterDelay(0.5f);
    d.time().timeScale = 0;
    // These 300 frames do run, but at scale zero none of them counts towards the delay.
    d.seconds(5);
    EXPECT_EQ(d.fired, 0);
    d.time().timeScale = 1;
    d.seconds(0.55f);
    EXPECT_EQ(d.fired, 1);
}

TEST(DelayEvents, SwitchingTheObjectOffDropsThePendingDelays) {
    Delays d;
    d.delays.CallAfterDelay(0.5f);
    d.delays.CallAfterDelay(1);
    d.object.setActive(false);
    d.object.setActive(true);
    // 120 frames outlast both delays, so switching the object back on has not revived either.
    d.seconds(2);
    EXPECT_EQ(d.fired, 0);
}

struct Doorway : TestEngine {
    SceneObject& frame = instantiateEmpty("Frame");
    SceneObject& leaf = instantiateEmpty("Leaf", &frame.transform());
    Door& door = leaf.addComponent<Door>();
    Doorway() {
        // The frame's quarter turn makes the leaf's local and world yaw differ by 90 degrees, so a
        // test can tell which space a rotation was applied in.
        frame.transform().setRotation(math::euler({0, 90, 0}));
        door.openedRotation = {0, 100, 0};
        door.duration = 1;
        frames(1);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    float localYaw() const { return math::eulerAngles(leaf.transform().localRotation()).y; }
};

TEST(Door, OpensOverItsDurationAndCountsAsClosedUntilTheTurnCompletes) {
    Doorway d;
    d.door.Open();
    d.seconds(0.5f);
    EXPECT_TRUE(d.door.isClosed);
    // Half of the one-second turn to 100 degrees. One frame turns about 1.7 degrees, so the
    // tolerance of 2 forgives a frame either way.
    EXPECT_NEAR(d.localYaw(), 50, 2);
    d.door.Close();  // ignored: the door is still closed
    d.seconds(0.6f);
    EXPECT_FALSE(d.door.isClosed);
    EXPECT_NEAR(d.localYaw(), 100, 1e-3f);
    d.door.Close();
    d.seconds(1.1f);
    EXPECT_TRUE(d.door.isClosed);
    EXPECT_NEAR(d.localYaw(), 0, 1e-3f);
}

TEST(Door, CloseOnADoorNeverOpenedDoesNothing) {
    Doorway d;
    d.door.Close();
    d.seconds(1.5f);
    EXPECT_TRUE(d.door.isClosed);
    EXPECT_NEAR(d.localYaw(), 0, 1e-3f);
}

TEST(Door, InWorldSpaceTheRotationIsTheWorlds) {
    Doorway d;
    d.door.isLocal = false;
    d.door.Open();
    d.seconds(1.1f);
    EXPECT_NEAR(math::eulerAngles(d.leaf.transform().rotation()).y, 100, 1e-2f);
    // A world yaw of 100 under a frame turned by 90 leaves 10 locally.
    EXPECT_NEAR(d.localYaw(), 10, 1e-2f);
}

}  // namespace
