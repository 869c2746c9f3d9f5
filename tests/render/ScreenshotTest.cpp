// The program in a window under a virtual display: it draws a small scene and its HUD and saves a frame.
#include <gtest/gtest.h>

#include <fstream>

#include "render/Pixels.h"
#include "support/Program.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

Frame screenshotOf(const TempDir& dir, const std::string& resolution, ProgramResult* run = nullptr) {
    // The resolution in the name keeps the pictures of several runs in one folder apart.
    const auto shot = dir.path / ("shot-" + resolution + ".png");
    const ProgramResult r = runProgram("--scene-file " + (dataDir() / "scenes" / "Render.json").string() + " --data-dir " +
                                           dir.path.string() + " --vsync off --resolution " + resolution +
                                           " --screenshot " + shot.string() + " --screenshot-frame 5",
                                       dir.path);
    // An ASSERT can't be used in a function that returns a value, so after a failed run the load
    // still goes ahead and may return an empty frame.
    EXPECT_EQ(r.status, 0) << r.err;
    if (run) *run = r;
    return Frame::load(shot);
}

TEST(Screenshot, ShowsTheSceneAndTheHudScaledToTheWindow) {
    TempDir dir;
    for (const auto& [resolution, height] : {std::pair{"1280x720", 720}, std::pair{"640x360", 360}}) {
        SCOPED_TRACE(resolution);
        const Frame f = screenshotOf(dir, resolution);
        // Fatal, because the probes below would read outside the pixels of an empty or smaller
        // frame.
        ASSERT_EQ(f.height, height);
        // Positions of the reference 1280 x 720 frame, scaled: the HUD matches the window's height.
        const float s = static_cast<float>(height) / 720;
        // Takes reference coordinates and truncates: at 360 high, s is 0.5 and (1216, 63) reads
        // pixel (608, 31).
        auto at = [&](float x, float y) { return f.at(static_cast<int>(x * s), static_cast<int>(y * s)); };

        EXPECT_GT(f.distinctColours(), 500u) << "not a flat colour";
        const Rgb magenta{255, 0, 255}, cyan{0, 255, 255};
        EXPECT_TRUE(near(at(100, 47), magenta)) << "the filled half of the health bar: " << describe(at(100, 47));
        EXPECT_FALSE(near(at(330, 47), magenta)) << "its empty half: " << describe(at(330, 47));
        EXPECT_TRUE(near(at(1216, 63), cyan)) << "the first quarter of the dial, clockwise from the top";
        EXPECT_FALSE(near(at(1156, 123), cyan)) << "the rest of the dial";
        // Searches the whole frame, and the limit on blue keeps the cyan dial from counting as
        // green.
        EXPECT_EQ(f.count([](Rgb c) { return c.g > 240 && c.r < 20 && c.b < 20; }), 0) << "the inactive overlay";

        const Rgb box = at(636, 376);
        EXPECT_GT(box.r, 120) << "the red box in the middle: " << describe(box);
        EXPECT_LT(box.g, box.r / 2);
        const Rgb sky = at(640, 20);
        EXPECT_GT(sky.b, sky.r) << "the sky: " << describe(sky);
        int white = 0;
        // Walks reference coordinates, so both sizes take the same 480 x 70 samples; at 360 high
        // neighbouring samples share a pixel, and the bound below drops from 400 to 100.
        for (int y = 620; y < 690; ++y)
            for (int x = 400; x < 880; ++x) white += near(at(static_cast<float>(x), static_cast<float>(y)), {255, 255, 255}, 25);
        EXPECT_GT(white, 400 * s * s) << "the title text";
    }
}

TEST(Screenshot, AMalformedDesktopConfigurationIsReportedAndTheDefaultsUsed) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "skyline-guardian");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program starts.
    std::ofstream(dir.path / "skyline-guardian" / "config.json")
        << R"({"display": {"resolution": "huge", "vsync": "yes"}, "pauseOnFocusLoss": false})";
    ProgramResult run;
    // Also expects exit status 0, so the bad values must be reported without ending the run.
    const Frame f = screenshotOf(dir, "640x360", &run);
    EXPECT_EQ(f.width, 640) << "the command line wins over the file";
    // Both messages are looked for, so reading has to carry on past the first bad value.
    EXPECT_NE(run.err.find("config.json: display.resolution: expected"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("config.json: display.vsync: expected true or false"), std::string::npos) << run.err;
}

}  // namespace
