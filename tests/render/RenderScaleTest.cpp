// The automatic render scale: frame-time sequences from a load that costs less at a smaller scale, and the
// scale it settles at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "platform/render/RenderScale.h"

using engine::RenderScaleController;

namespace {

// A frame's time in ms at a scale: a fixed part plus a part for every pixel shaded (the scale squared).
struct Load {
    double fixedMs, pixelMs;
    double at(float scale) const { return fixedMs + pixelMs * scale * scale; }
};

struct Settled {
    float scale = 1;
    int changesInLastMinute = 0;
};

// Plays `seconds` of frames whose times `frameMs` gives for the current scale and the time played so far.
Settled play(RenderScaleController& c, double seconds, const std::function<double(float scale, double t)>& frameMs) {
    Settled run;
    for (double t = 0; t < seconds;) {
        const double ms = frameMs(c.scale(), t);
        const float before = c.scale();
        c.frame(ms / 1000);
        t += ms / 1000;
        if (c.scale() != before && t > seconds - 60) ++run.changesInLastMinute;
    }
    run.scale = c.scale();
    return run;
}

TEST(RenderScaleController, SettlesWhereTheFramesFitTheBudget) {
    struct Case {
        const char* load;
        Load cost;
        float settles;
    };
    const Case cases[] = {
        {"light: 8 ms at full scale", {2, 6}, 1.0f},
        {"just over: 17.5 ms is inside the band", {3, 14.5}, 1.0f},
        {"heavy: 23 ms, 17.5 ms at 85 %", {3, 20}, 0.85f},
        {"mostly pixels: 30 ms, 17.8 ms at 75 %", {2, 28}, 0.75f},
        {"hopeless: 60 ms stops at the floor", {20, 40}, RenderScaleController::floor},
    };
    for (const Case& k : cases) {
        RenderScaleController c;
        const Settled run = play(c, 120, [&](float s, double) { return k.cost.at(s); });
        EXPECT_FLOAT_EQ(run.scale, k.settles) << k.load;
        EXPECT_EQ(run.changesInLastMinute, 0) << k.load;
    }
}

TEST(RenderScaleController, ANoisySteadyLoadDoesNotPump) {
    // 19 ms at full scale, each frame up to 6 ms either way and a 45 ms hitch every 20th frame.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-6, 6);
    int frame = 0;
    RenderScaleController c;
    const Settled run = play(c, 300, [&](float s, double) {
        return ++frame % 20 == 0 ? 45.0 : Load{3, 16}.at(s) + noise(random);
    });
    EXPECT_GE(run.scale, 0.85f);
    EXPECT_LE(run.scale, 0.95f);
    EXPECT_LE(run.changesInLastMinute, 2) << "at most one probe up and back: the probes back off";
}

TEST(RenderScaleController, ClimbsBackWhenTheLoadGoesAway) {
    const Load heavy{10, 30}, light{2, 6};
    for (const bool vsync : {false, true}) {
        RenderScaleController c;
        auto ms = [&](float s, double t) {
            const double work = (t < 30 ? heavy : light).at(s);
            // With vsync a frame lasts at least the display's refresh, however little it did.
            return vsync ? std::max(work, 1000.0 / 60) : work;
        };
        const Settled run = play(c, 200, ms);
        EXPECT_FLOAT_EQ(run.scale, 1.0f) << (vsync ? "with vsync, by probing a step up at a time" : "without vsync");
    }
}

TEST(RenderScaleController, FollowsTheTypicalFrameAndChangesAtMostOnceASecond) {
    RenderScaleController c;
    for (int i = 0; i < 300; ++i) c.frame(i % 10 == 0 ? 0.1 : 0.012);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "one slow frame in ten is not the typical frame";
    for (int i = 0; i < 20; ++i) c.frame(0.030);
    for (int i = 0; i < 100; ++i) c.frame(0.012);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f) << "nor is a slow moment of 0.6 s";

    double slow = 0;
    while (c.scale() == 1.0f && slow < 10) slow += 0.030, c.frame(0.030);
    EXPECT_FLOAT_EQ(c.scale(), 1.0f - RenderScaleController::step);
    EXPECT_LT(slow, 2.0) << "a lasting slow load is answered within two seconds";
    double since = 0;
    while (c.scale() == 1.0f - RenderScaleController::step) since += 0.030, c.frame(0.030);
    EXPECT_GE(since, RenderScaleController::minSecondsBetweenChanges);
    EXPECT_LT(since, 2.0) << "and the next step follows, judged on frames at the new scale only";
}

TEST(RenderScale, ScaledSizeRoundsEachSideAndKeepsAPixel) {
    EXPECT_EQ(engine::scaledSize({1280, 720}, 1.0f), glm::ivec2(1280, 720));
    EXPECT_EQ(engine::scaledSize({1280, 720}, 0.85f), glm::ivec2(1088, 612));
    EXPECT_EQ(engine::scaledSize({1281, 719}, 0.5f), glm::ivec2(641, 360));
    EXPECT_EQ(engine::scaledSize({1, 1}, 0.5f), glm::ivec2(1, 1));
}

}  // namespace
