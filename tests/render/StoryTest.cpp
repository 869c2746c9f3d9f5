// The real program on the Sandbox under a virtual display: the hero walks up to Chief Ramos (the dialogue
// panel with his name and the typed line) and, in a second run, onto the flyover pad (a subtitle in its box).
#include <gtest/gtest.h>

#include <string>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// The HUD lays out on a 1080-high canvas, so at 720 every rect is two thirds of its size.
struct Box {
    int x0, y0, x1, y1;
};

int count(const Frame& f, Box b, bool (*match)(Rgb)) {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) n += match(f.at(x, y)) ? 1 : 0;
    return n;
}

bool white(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool gold(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
bool dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 100; }

struct Played {
    Frame shot;
    std::vector<nlohmann::json> trace;
};

Played play(const TempDir& dir, const std::string& script, int frame) {
    const auto png = dir.path / "shot.png";
    const auto trace = dir.path / "trace.jsonl";
    const ProgramResult run = runProgram("--scene Sandbox --data-dir " + dir.path.string() +
                                             " --vsync off --resolution 1280x720 --input-script '" + script +
                                             "' --screenshot-at " + std::to_string(frame) + ":" + png.string() +
                                             " --trace " + trace.string(),
                                         dir.path);
    EXPECT_EQ(run.status, 0) << run.err;
    return {Frame::load(png), readTrace(trace)};
}

bool hooked(const Played& run, const std::string& operation) {
    for (const auto& event : run.trace)
        if (event["kind"] == "hook" && event["operation"] == operation) return true;
    return false;
}

TEST(StoryDisplay, TheDialoguePanelShowsTheSpeakerAndTheTypedLine) {
    TempDir dir;
    // Sprint west to the chief's zone, then a step north into it.
    const Played run = play(dir, "20:A:down 20:LeftShift:down 185:A:up 190:W:down 230:W:up 230:LeftShift:up", 330);
    ASSERT_EQ(run.shot.width, 1280);
    ASSERT_TRUE(hooked(run, "RunDialog")) << "the zone started the conversation";
    const Frame& f = run.shot;
    // The panel: 853 x 167 at the bottom centre (x 213-1067, y 537-703); the name on its upper left, the line
    // below it, the Next button at its lower right.
    EXPECT_GT(count(f, {240, 548, 500, 574}, gold), 60) << "the speaker's name in gold";
    EXPECT_GT(count(f, {233, 578, 800, 606}, white), 150) << "the line's first words";
    EXPECT_EQ(count(f, {233, 612, 800, 660}, white), 0) << "nothing typed on the second row yet";
    EXPECT_GT(count(f, {233, 612, 800, 660}, dark), 20000) << "the dark box behind the text";
    EXPECT_GT(count(f, {905, 660, 1065, 690}, white), 40) << "the Next button's label";
}

TEST(StoryDisplay, TheFlyoverShowsItsSubtitleInABoxAndTheSkipButton) {
    TempDir dir;
    // Sprint east to the pad across the street, then a step north onto it.
    const Played run = play(dir, "20:D:down 20:LeftShift:down 150:D:up 155:W:down 205:W:up 205:LeftShift:up", 330);
    ASSERT_EQ(run.shot.width, 1280);
    ASSERT_TRUE(hooked(run, "PlayCutScene")) << "the pad started the cutscene";
    const Frame& f = run.shot;
    // The subtitle box: 867 x 80 at the bottom centre (x 207-1073, y 607-687), the text centred in it.
    EXPECT_GT(count(f, {460, 632, 820, 662}, white), 300) << "the first subtitle";
    EXPECT_GT(count(f, {215, 612, 505, 682}, dark), 15000) << "the box behind it, whatever the shot shows";
    // The skip button at the right, under the cash.
    const Rgb skipBlue{41, 115, 217};
    EXPECT_TRUE(near(f.at(1100, 153), skipBlue, 30)) << "the skip button: " << describe(f.at(1100, 153));
}

}  // namespace
