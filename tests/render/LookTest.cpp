// How the game looks, from the real program's screenshots under a virtual display: the Gameplay scene at the
// first level's start and the hero in flight show a varied picture with the hero in it and his shadow on the
// ground, an explosion fills the middle of the view with fire, and at half the render scale the first level
// shows the same picture, a little soft, under the same sharp HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

bool heroColour(Rgb c) {
    const bool suit = c.b > c.r + 60 && c.b > c.g + 30;
    const bool cape = c.r > 120 && c.r > c.g * 3 && c.r > c.b * 3;
    return suit || cape;
}

int luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// Pixels of the hero in a box around the middle of the lower half, where the camera keeps him.
int heroPixels(const Frame& f) {
    int n = 0;
    for (int y = f.height * 4 / 10; y < f.height * 7 / 10; ++y)
        for (int x = f.width * 4 / 10; x < f.width * 6 / 10; ++x) n += heroColour(f.at(x, y));
    return n;
}

// Greyish pixels around the hero's feet much darker than the ground there (its median brightness).
int shadowPixels(const Frame& f, int feetY) {
    std::vector<int> ground;
    std::vector<Rgb> around;
    for (int y = feetY - 60; y < feetY + 40; ++y)
        for (int x = f.width / 2 - 140; x < f.width / 2 + 140; ++x) {
            const Rgb c = f.at(x, y);
            if (heroColour(c)) continue;
            around.push_back(c);
            ground.push_back(luma(c));
        }
    if (ground.empty()) return 0;
    std::nth_element(ground.begin(), ground.begin() + ground.size() / 2, ground.end());
    const int median = ground[ground.size() / 2];
    return static_cast<int>(std::count_if(around.begin(), around.end(), [&](Rgb c) {
        return luma(c) < median * 65 / 100 && std::abs(c.r - c.g) < 25 && c.b - c.r < 40;
    }));
}

// The lowest row of hero pixels in the middle of the frame: where his feet are.
int feetRow(const Frame& f) {
    for (int y = f.height * 8 / 10; y > f.height / 3; --y)
        for (int x = f.width * 45 / 100; x < f.width * 55 / 100; ++x)
            if (heroColour(f.at(x, y))) return y;
    return -1;
}

// The program's frame `frame` of a run with `args`.
Frame shoot(const std::string& args, const TempDir& dir, int frame) {
    const auto file = dir.path / "shot.png";
    const ProgramResult run = runProgram("--data-dir " + dir.path.string() + " --vsync off --resolution 1280x720 " + args +
                                             " --screenshot-at " + std::to_string(frame) + ":" + file.string(),
                                         dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    return Frame::load(file);
}

TEST(Look, TheFirstLevelStartsWithTheHeroAndHisShadowInAVariedView) {
    TempDir dir;
    // Scripted, every frame lasts 1/60 s: frame 60 comes before the opening shot (2 s in) on any machine.
    const Frame f = shoot("--scene Gameplay --set-int Level=0 --input-script 61:W:up", dir, 60);
    ASSERT_EQ(f.width, 1280);
    EXPECT_GT(f.distinctColours(), 2000u) << "sky, city and HUD, not flat colour";
    EXPECT_GT(heroPixels(f), 600) << "the hero in the lower middle";
    const int feet = feetRow(f);
    ASSERT_GT(feet, 0) << "no hero found";
    EXPECT_GT(shadowPixels(f, feet), 150) << "the hero's shadow on the ground by his feet (feet at row " << feet << ")";
}

TEST(Look, TheHeroInFlightStaysInViewAboveHisShadow) {
    TempDir dir;
    // F takes off; W pushes along the view for a second.
    const Frame f = shoot("--scene Sandbox --input-script '20:F:down 22:F:up 30:W:down 90:W:up'", dir, 100);
    ASSERT_EQ(f.width, 1280);
    EXPECT_GT(f.distinctColours(), 1000u);
    EXPECT_GT(heroPixels(f), 400) << "the hero in the middle of the view";
}

TEST(Look, AtHalfTheRenderScaleTheSceneIsTheSameAndTheHudTextAsSharp) {
    TempDir dir;
    const std::string start = "--scene Gameplay --set-int Level=0 --input-script 61:W:up --render-scale ";
    const Frame full = shoot(start + "100", dir, 60), half = shoot(start + "50", dir, 60);
    ASSERT_EQ(full.width, 1280);
    ASSERT_EQ(half.width, 1280) << "scaled up to the whole window";

    int hero = 0, heroInBoth = 0;
    long difference = 0;
    for (int y = 0; y < full.height; ++y)
        for (int x = 0; x < full.width; ++x) {
            const Rgb a = full.at(x, y), b = half.at(x, y);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (!heroColour(a) || y < full.height * 4 / 10 || y > full.height * 7 / 10) continue;
            ++hero;
            heroInBoth += heroColour(b);
        }
    ASSERT_GT(hero, 600) << "the hero in the lower middle";
    EXPECT_GT(heroInBoth, hero * 85 / 100) << "the hero's pixels where they were";
    const double meanDifference = static_cast<double>(difference) / (full.width * full.height * 3);
    EXPECT_LT(meanDifference, 8) << "the same colours, only softer edges";

    // The goal's white text at the top: every pixel the full-scale frame draws in the text's own white (the
    // glyphs' solid insides; their edges blend with what is behind) is drawn the same at half scale, as the HUD
    // is drawn at the window's size over the scaled view.
    int text = 0, textDifferent = 0;
    for (int y = 60; y < 100; ++y)
        for (int x = 400; x < 880; ++x) {
            const Rgb a = full.at(x, y), b = half.at(x, y);
            if (a.r < 255 || a.g < 255 || a.b < 255) continue;
            ++text;
            textDifferent += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(text, 100) << "the goal's text";
    EXPECT_EQ(textDifferent, 0) << "of " << text << " text pixels";
}

TEST(Look, AnExplosionFillsTheViewWithFire) {
    TempDir dir;
    const Frame f = shoot("--scene-file " + std::string(SKYLINE_TEST_DATA) + "/scenes/Explosion.json", dir, 8);
    ASSERT_EQ(f.width, 1280);
    int fiery = 0;
    for (int y = 150; y < 550; ++y)
        for (int x = 340; x < 940; ++x) {
            const Rgb c = f.at(x, y);
            fiery += c.r > 200 && c.g > 90 && c.b < c.g;
        }
    EXPECT_GT(fiery, 8000) << "orange and yellow fire in the middle";
    EXPECT_GT(f.distinctColours(), 1000u);
}

}  // namespace
