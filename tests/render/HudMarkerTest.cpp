// A HUD marker over bright sky, from the real program under a virtual display: its yellow label is outlined in
// dark, so it reads there as it does on a dark road.
#include <gtest/gtest.h>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

TEST(HudMarkerDisplay, ALabelOnBrightSkyIsOutlinedInDark) {
    TempDir dir;
    const auto png = dir.path / "shot.png";
    // The camera looks up into the sky at the beacon, whose marker stands in the middle of the screen.
    const ProgramResult run = runProgram("--scene-file " + std::string(SKYLINE_TEST_DATA) + "/scenes/Markers.json" +
                                             " --data-dir " + dir.path.string() + " --vsync off --resolution 1280x720" +
                                             " --screenshot-at 5:" + png.string(),
                                         dir.path);
    ASSERT_EQ(run.status, 0) << run.err;
    const Frame f = Frame::load(png);
    ASSERT_EQ(f.width, 1280);
    // "Beacon  19 m" centred 20 pixels above the dot at the middle.
    int yellow = 0, dark = 0;
    for (int y = 326; y < 354; ++y)
        for (int x = 570; x < 710; ++x) {
            const Rgb c = f.at(x, y);
            yellow += c.r > 200 && c.g > 160 && c.b < 120;
            dark += c.r < 70 && c.g < 70 && c.b < 80;
        }
    EXPECT_GT(yellow, 150) << "the label in the marker's colour";
    EXPECT_GT(dark, 150) << "its dark outline against the sky";
    EXPECT_TRUE(near(f.at(640, 250), Rgb{110, 155, 220}, 40)) << "sky around it: " << describe(f.at(640, 250));
}

}  // namespace
