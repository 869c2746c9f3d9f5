// The real program on the Sandbox scene under a virtual display, walked forward by a scripted key: two
// screenshots show the scene, the HUD and the hero, and the trace says where the hero was at each.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "render/Pixels.h"
#include "support/Program.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

struct Shot {
    Frame frame;
    Vec3 hero{0};
};

// Where the hero was at each traced screenshot, by file.
std::map<std::string, Vec3> heroPositions(const std::filesystem::path& trace) {
    std::map<std::string, Vec3> positions;
    for (const auto& event : readTrace(trace)) {
        if (event["kind"] != "screenshot" || !event["positions"]["Hero"].is_array()) continue;
        const auto& p = event["positions"]["Hero"];
        positions[event["file"].get<std::string>()] = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    return positions;
}

int countIn(const Frame& f, int x0, int y0, int x1, int y1, Rgb colour, int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += near(f.at(x, y), colour, tolerance);
    return n;
}

class SandboxWalk : public ::testing::Test {
protected:
    // The hero stands until frame 40, walks forward (W) until frame 160, and stops.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const auto& d = dir_->path;
        const ProgramResult run = runProgram(
            "--scene Sandbox --data-dir " + d.string() + " --vsync off --resolution 1280x720" +
                " --input-script '40:W:down 160:W:up' --screenshot-at 30:" + (d / "before.png").string() +
                " --screenshot-at 170:" + (d / "after.png").string() + " --trace " + (d / "trace.jsonl").string() +
                " --trace-object Hero",
            d);
        ASSERT_EQ(run.status, 0) << run.err;
        const auto heroAt = heroPositions(d / "trace.jsonl");
        for (auto [name, shot] : {std::pair{"before.png", &before_}, std::pair{"after.png", &after_}}) {
            const auto file = (d / name).string();
            shot->frame = Frame::load(file);
            ASSERT_TRUE(heroAt.count(file)) << "no trace line for " << file;
            shot->hero = heroAt.at(file);
        }
    }
    static void TearDownTestSuite() { delete dir_; }

    static TempDir* dir_;
    static Shot before_, after_;
};

TempDir* SandboxWalk::dir_ = nullptr;
Shot SandboxWalk::before_, SandboxWalk::after_;

TEST_F(SandboxWalk, BothFramesShowTheSceneTheHudAndTheHero) {
    for (const Shot* shot : {&before_, &after_}) {
        const Frame& f = shot->frame;
        ASSERT_EQ(f.width, 1280);
        ASSERT_EQ(f.height, 720);
        EXPECT_GT(f.distinctColours(), 500u) << "not a flat colour";
        // The HUD lays out on a 1080-high canvas, so at 720 it is two thirds of its size: the health bar
        // spans x 27-267, y 24-43 from the top left, the cash label's rect x 1107-1267, y 16-50.
        const Rgb barRed{217, 31, 31};
        for (int x : {40, 147, 255}) EXPECT_TRUE(near(f.at(x, 33), barRed, 25)) << "the full health bar at x " << x
                                                                                << ": " << describe(f.at(x, 33));
        EXPECT_FALSE(near(f.at(147, 60), barRed, 25)) << "below the bar";
        EXPECT_GT(countIn(f, 1107, 16, 1267, 50, {255, 217, 51}, 40), 20) << "the yellow cash figure";
        // The camera looks over the hero's head, so he stands in the lower middle: his blue suit, red cape.
        EXPECT_GT(countIn(f, 590, 330, 690, 480, {40, 80, 220}, 60) + countIn(f, 590, 330, 690, 480, {190, 20, 25}, 50), 800)
            << "the hero in the middle";
        const Rgb sky = f.at(640, 60);
        EXPECT_GT(sky.b, sky.r) << "the sky: " << describe(sky);
    }
}

TEST_F(SandboxWalk, TheScriptedKeyWalksTheHeroForward) {
    const Vec3 moved = after_.hero - before_.hero;
    EXPECT_GT(moved.z, 1.5f) << "walked forward (+Z) with W held for two seconds";
    EXPECT_LT(std::abs(moved.x), 0.3f) << "straight ahead";
    // The camera follows, so the hero keeps the middle of the frame while the street slides by.
    ASSERT_EQ(before_.frame.width, 1280);
    ASSERT_EQ(after_.frame.width, 1280);
    int changed = 0;
    for (int y = 150; y < 480; y += 2)
        for (int x = 0; x < 1280; x += 2) changed += !near(before_.frame.at(x, y), after_.frame.at(x, y), 12);
    EXPECT_GT(changed, 3000) << "the view moved between the screenshots";
}

}  // namespace
