// The real program with the bomb screen open over the Sandbox (tests/data/scenes/SandboxBomb.json starts an
// attempt where the hero stands), under a virtual display: the wires in their colours with their letters,
// the timer in the colour of one of them, and the cutters following the arrow keys.
#include <gtest/gtest.h>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

int countIn(const Frame& f, int x0, int y0, int x1, int y1, Rgb colour, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(f.at(x, y), colour, tolerance);
    return n;
}

class BombScreenShot : public ::testing::Test {
protected:
    // The screen opens on the first physics steps; Right at frame 50 chooses the first wire.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const auto& d = dir_->path;
        const ProgramResult run = runProgram(
            "--scene-file " + (dataDir() / "scenes" / "SandboxBomb.json").string() + " --data-dir " + d.string() +
                " --vsync off --resolution 1280x720 --input-script '50:RightArrow:down 52:RightArrow:up'" +
                " --screenshot-at 40:" + (d / "open.png").string() + " --screenshot-at 60:" + (d / "chosen.png").string(),
            d);
        ASSERT_EQ(run.status, 0) << run.err;
        open_ = Frame::load(d / "open.png");
        chosen_ = Frame::load(d / "chosen.png");
    }
    static void TearDownTestSuite() { delete dir_; }

    static TempDir* dir_;
    static Frame open_, chosen_;
};

TempDir* BombScreenShot::dir_ = nullptr;
Frame BombScreenShot::open_, BombScreenShot::chosen_;

// The screen lays out on a 1080-high canvas, so at 720 it is two thirds of its size around the middle: the
// wires at x 480, 640 and 800 from y 313 to 487 from the top, their letters at y 267, the timer's digits at
// x 500-715 and its letter at x 730-805, y 160-225, the cutters at y 517-577 (their label in the middle).
TEST_F(BombScreenShot, ShowsTheThreeWiresInTheirColoursWithTheirLetters) {
    const Frame& f = open_;
    ASSERT_EQ(f.width, 1280);
    ASSERT_EQ(f.height, 720);
    const std::pair<int, Rgb> wires[] = {{480, {230, 26, 20}}, {640, {255, 217, 13}}, {800, {26, 204, 38}}};
    for (auto [x, colour] : wires) {
        for (int y : {330, 400, 470})
            EXPECT_TRUE(near(f.at(x, y), colour, 30)) << "wire at x " << x << ", y " << y << ": " << describe(f.at(x, y));
        EXPECT_GT(countIn(f, x - 28, 240, x + 28, 295, {255, 255, 255}, 40), 40) << "the white letter over x " << x;
    }
}

TEST_F(BombScreenShot, TheTimerAndItsLetterShowTheColourOfOneWire) {
    const Frame& f = open_;
    ASSERT_EQ(f.width, 1280);
    const Rgb timerColours[] = {{255, 0, 0}, {255, 235, 4}, {0, 255, 0}};
    int shown = 0;
    for (Rgb colour : timerColours) {
        const int digits = countIn(f, 500, 160, 715, 225, colour, 40);
        const int letter = countIn(f, 730, 160, 805, 225, colour, 40);
        if (digits > 300) {
            ++shown;
            EXPECT_GT(letter, 80) << "the letter is in the timer's colour " << describe(colour);
        }
    }
    EXPECT_EQ(shown, 1) << "the timer is in exactly one wire's colour";
}

TEST_F(BombScreenShot, TheArrowKeysMoveTheCuttersUnderTheFirstWire) {
    ASSERT_EQ(open_.width, 1280);
    ASSERT_EQ(chosen_.width, 1280);
    const Rgb cutters = open_.at(640, 524);
    EXPECT_GT(cutters.b, cutters.r + 60) << "the blue cutters under the middle wire: " << describe(cutters);
    EXPECT_TRUE(near(chosen_.at(480, 524), cutters, 12)) << describe(chosen_.at(480, 524));
    EXPECT_FALSE(near(chosen_.at(640, 524), cutters, 12)) << "gone from the middle";
}

}  // namespace
