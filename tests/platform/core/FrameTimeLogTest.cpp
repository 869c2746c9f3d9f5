// The frame-time report: its figures per phase, the worst frame found by number, and the whole frame again
// without the first frame.
#include <gtest/gtest.h>

#include "platform/core/FrameTimeLog.h"

using engine::FrameTimeLog;
using engine::FrameTimes;

// The expected figures rest on 100 frames: one of 50 ms, one of 9 ms and 98 of 1 ms. Frames are
// numbered from 1.
TEST(FrameTimeLog, SumsUpEachPhaseAndNamesTheWorstFrameWithAndWithoutTheFirst) {
    FrameTimeLog log;
    // A 50 ms first frame, then 1 ms frames but for a 9 ms one, frame 60.
    for (int frame = 1; frame <= 100; ++frame) {
        const double ms = frame == 1 ? 50 : frame == 60 ? 9 : 1;
        FrameTimes t;
        // Times go in as seconds and come out as milliseconds. Physics gets half of the whole
        // frame and the engine's step a quarter, so for the first frame physics is 25 and present
        // 50 - 12.5 = 37.5.
        t.physics = ms / 2000;
        t.frame = ms / 4000;
        log.add(t, ms / 1000);
    }
    const auto report = log.summary();
    EXPECT_EQ(report["frames"], 100);
    const auto& frame = report["phases"]["frame"];
    EXPECT_DOUBLE_EQ(frame["median"], 1);
    EXPECT_DOUBLE_EQ(frame["p99"], 9) << "the 99th of 100 sorted";
    EXPECT_DOUBLE_EQ(frame["worst"], 50);
    EXPECT_EQ(frame["worstFrame"], 1);
    EXPECT_DOUBLE_EQ(frame["mean"], (50 + 9 + 98) / 100.0);
    EXPECT_DOUBLE_EQ(report["phases"]["physics"]["worst"], 25);
    EXPECT_DOUBLE_EQ(report["phases"]["present"]["worst"], 37.5) << "the whole frame less the engine's step";
    const auto& later = report["frameAfterFirst"];
    EXPECT_DOUBLE_EQ(later["worst"], 9);
    // Leaving out the first frame does not renumber the rest; only the mean's divisor drops to 99.
    EXPECT_EQ(later["worstFrame"], 60);
    EXPECT_DOUBLE_EQ(later["mean"], (9 + 98) / 99.0);
}

TEST(FrameTimeLog, SaysTheRenderScaleTheFramesWereDrawnAt) {
    FrameTimeLog drawn, headless;
    for (float scale : {1.0f, 0.95f, 0.85f, 0.85f, 0.8f}) {
        drawn.add(FrameTimes{}, 0.016, scale);
        headless.add(FrameTimes{}, 0.016);
    }
    const auto scale = drawn.summary()["renderScale"];
    // Scales are reported in percent. Sorted they are 80, 85, 85, 95, 100, with 85 in the middle.
    EXPECT_EQ(scale["median"], 85);
    EXPECT_EQ(scale["min"], 80);
    EXPECT_EQ(scale["max"], 100);
    EXPECT_FALSE(headless.summary().contains("renderScale")) << "nothing drawn, no scale to report";
}

TEST(FrameTimeLog, AnEmptyRunHasNoFigures) {
    const auto report = FrameTimeLog().summary();
    // The count is still reported, but the figures are left empty rather than set to zero.
    EXPECT_EQ(report["frames"], 0);
    EXPECT_TRUE(report["phases"]["frame"].empty());
    EXPECT_TRUE(report["frameAfterFirst"].empty());
}
