/*
 * Drives a fire with repeated Extinguish calls and checks on which one it goes out. The call that
 * takes the time below zero does not put it out; the next one does, reports once and sets the time
 * to 0.
 */
#include <gtest/gtest.h>

#include "interaction/Fire.h"
#include "support/Probe.h"

using namespace test;
using game::Fire;

namespace {

// Each call is one beam frame of 1/60 s.
TEST(Fire, GoesOutOnTheFirstBeamFrameAfterItsTimeHasRunBelowZeroAndStaysOut) {
    struct Case {
        float extinguishTime;
        int callsBeforeOut;
    };
    // At 1.01 s, 60 calls leave 0.01 and the 61st goes below zero, so the 62nd puts it out. A time
    // of exactly 0 still needs one call to get below zero, while -0.5 is out on the first.
    for (const Case& c : {Case{1.01f, 61}, Case{0.02f, 2}, Case{0, 1}, Case{-0.5f, 0}}) {
        SCOPED_TRACE(c.extinguishTime);
        TestEngine e;
        auto& fire = e.instantiateEmpty("Blaze").addComponent<Fire>();
        fire.extinguishTime = c.extinguishTime;
        int outs = 0;
        fire.onExtinguished.addListener([&] { ++outs; });
        e.frames(1);
        for (int i = 0; i < c.callsBeforeOut; ++i) fire.Extinguish();
        EXPECT_FALSE(fire.extinguished());
        EXPECT_EQ(outs, 0);
        fire.Extinguish();
        EXPECT_TRUE(fire.extinguished());
        EXPECT_FLOAT_EQ(fire.extinguishTime, 0);
        for (int i = 0; i < 5; ++i) fire.Extinguish();
        EXPECT_EQ(outs, 1);
        EXPECT_FLOAT_EQ(fire.extinguishTime, 0);
    }
}

}  // namespace
