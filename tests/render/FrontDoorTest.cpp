// The front door as a player meets it, in the real program under a virtual display: the consent screen, the
// main menu with its cash, the level selection, the options and the pause menu, each readable at 1280 x 720
// and 1920 x 1080; and the scripted runs that go offline and tap Play twice.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

struct Screen {
    const char* name;
    // Besides the data folder, the resolution and the screenshot; every run has a script (a key let go that
    // nothing reads, where nothing is typed) so that its frames last 1/60 s and the intro has finished.
    std::string flags;
    long long frame;      // when the screenshot is taken
    float titleY;         // the screen's heading, in canvas units above the middle of a 1080-high canvas
    float titleWidth;     // and its width in the same units
};

const Screen screens[] = {
    {"consent", "--input-script '1:F5:up'", 10, 250, 520},
    {"menu", "--scene MainMenu --set-int Cash=1250 --input-script '1:F5:up'", 80, 360, 900},
    {"levels", "--scene LevelSelection --set-int UnlockLevel1=1 --input-script '1:F5:up'", 20, 420, 700},
    // Opened from the menu, eight rows down to the shadows, one step lower, and the screen shake switched off.
    {"options",
     "--scene MainMenu --input-script '50:DownArrow:down 52:DownArrow:up 54:DownArrow:down 56:DownArrow:up "
     "60:Return:down 62:Return:up 66:DownArrow:down 68:DownArrow:up 70:DownArrow:down 72:DownArrow:up "
     "74:DownArrow:down 76:DownArrow:up 78:DownArrow:down 80:DownArrow:up 82:DownArrow:down 84:DownArrow:up "
     "86:DownArrow:down 88:DownArrow:up 90:DownArrow:down 92:DownArrow:up 94:DownArrow:down 96:DownArrow:up "
     "100:LeftArrow:down 102:LeftArrow:up 104:DownArrow:down 106:DownArrow:up 110:Return:down 112:Return:up'",
     130, 450, 300},
    {"pause", "--scene Sandbox --input-script '30:Escape:down 32:Escape:up'", 60, 250, 280},
};

bool whiteText(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool gold(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }

// Pixels of `f` passing `pred` in a band given in canvas units (the canvas is 1080 high, centred).
template <class Pred>
int countIn(const Frame& f, float centreX, float centreY, float width, float height, Pred pred) {
    const float scale = static_cast<float>(f.height) / 1080.0f;
    const int x0 = static_cast<int>(f.width / 2.0f + (centreX - width / 2) * scale);
    const int x1 = static_cast<int>(f.width / 2.0f + (centreX + width / 2) * scale);
    const int y0 = static_cast<int>(f.height / 2.0f - (centreY + height / 2) * scale);
    const int y1 = static_cast<int>(f.height / 2.0f - (centreY - height / 2) * scale);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(f.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(f.width, x1); ++x) n += pred(f.at(x, y));
    return n;
}

class FrontDoorScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        for (const Screen& s : screens)
            for (const char* size : {"1280x720", "1920x1080"}) {
                TempDir data;  // a fresh install for each
                const auto file = dir_->path / (std::string(s.name) + "-" + size + ".png");
                const ProgramResult run = runProgram(s.flags + " --data-dir " + data.path.string() +
                                                         " --vsync off --resolution " + size + " --screenshot-at " +
                                                         std::to_string(s.frame) + ":" + file.string(),
                                                     data.path);
                ASSERT_EQ(run.status, 0) << s.name << " " << size << ": " << run.err;
                shots_[std::string(s.name) + size] = Frame::load(file);
                std::ifstream config(data.path / "skyline-guardian" / "config.json");
                configs_[std::string(s.name) + size] = std::string(std::istreambuf_iterator<char>(config), {});
            }
    }
    static void TearDownTestSuite() { delete dir_; }
    static const Frame& shot(const Screen& s, const char* size) { return shots_.at(std::string(s.name) + size); }

    static TempDir* dir_;
    static std::map<std::string, Frame> shots_;
    static std::map<std::string, std::string> configs_;  // the desktop configuration each run left
};

TempDir* FrontDoorScreens::dir_ = nullptr;
std::map<std::string, Frame> FrontDoorScreens::shots_;
std::map<std::string, std::string> FrontDoorScreens::configs_;

TEST_F(FrontDoorScreens, EachScreensHeadingIsReadableAtBothSizes) {
    for (const Screen& s : screens) {
        const Frame& small = shot(s, "1280x720");
        const Frame& large = shot(s, "1920x1080");
        ASSERT_EQ(small.width, 1280) << s.name;
        ASSERT_EQ(large.width, 1920) << s.name;
        const int smallText = countIn(small, 0, s.titleY, s.titleWidth, 90, whiteText);
        const int largeText = countIn(large, 0, s.titleY, s.titleWidth, 90, whiteText);
        // Lettering, not a block: some of the band, and far from all of it.
        const float band = s.titleWidth * 90 * (720.0f / 1080) * (720.0f / 1080);
        EXPECT_GT(smallText, band * 0.04f) << s.name << ": the heading at 1280 x 720";
        EXPECT_LT(smallText, band * 0.6f) << s.name;
        // The layout scales with the window, so the heading keeps its place and grows with it.
        const float growth = static_cast<float>(largeText) / static_cast<float>(std::max(smallText, 1));
        EXPECT_GT(growth, 1.6f) << s.name;
        EXPECT_LT(growth, 3.0f) << s.name;
    }
}

TEST_F(FrontDoorScreens, TheMenuShowsTheStoredCashAndTheChosenButton) {
    const Screen& menu = screens[1];
    for (const char* size : {"1280x720", "1920x1080"}) {
        const Frame& f = shot(menu, size);
        // The cash figure sits in a panel at the top right, in gold.
        const float scale = static_cast<float>(f.height) / 1080.0f;
        const float right = f.width / scale / 2;
        EXPECT_GT(countIn(f, right - 160, 540 - 80, 220, 70, gold), 150) << size;
        // The keyboard's choice (Play) is framed in gold.
        EXPECT_GT(countIn(f, 0, 120, 600, 100, gold), 300) << size;
    }
}

TEST_F(FrontDoorScreens, TheLevelSelectionShowsTwoOpenLevelsAndEightLocks) {
    const Frame& f = shot(screens[2], "1280x720");
    // Open levels wear their picture (level 0 blue, level 1 light blue); locked ones are grey.
    const Rgb level0 = f.at(640 + static_cast<int>(-680 * 2.0f / 3), 360 - static_cast<int>(200 * 2.0f / 3));
    const Rgb level4 = f.at(640 + static_cast<int>(680 * 2.0f / 3), 360 - static_cast<int>(200 * 2.0f / 3));
    EXPECT_GT(level0.b, level0.r + 60) << describe(level0);
    EXPECT_LT(std::abs(level4.r - level4.b), 30) << "grey: " << describe(level4);
}

TEST_F(FrontDoorScreens, TheOptionsAndThePauseMenuOpenFromTheKeyboard) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        // The options' rows: eleven labels down the left.
        EXPECT_GT(countIn(shot(screens[3], size), -270, 50, 500, 700, whiteText), 3000) << size;
        // The pause menu lies over the drawn level.
        const Frame& pause = shot(screens[4], size);
        EXPECT_GT(pause.distinctColours(), 300u) << size;
        EXPECT_GT(countIn(pause, 0, 120, 600, 100, gold), 300) << size << ": Resume is chosen";
    }
}

TEST_F(FrontDoorScreens, TheOptionsKeepTheShadowAndShakeChoicesAtOnce) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        const std::string& text = configs_.at(std::string("options") + size);
        ASSERT_FALSE(text.empty()) << size << ": each change is saved while the game runs";
        const auto config = nlohmann::json::parse(text);
        EXPECT_EQ(config["display"]["shadows"], "low") << size;
        EXPECT_EQ(config["display"]["screenShake"], false) << size;
    }
}

// A scripted run: its trace's scene loads as (frame, scene).
std::vector<std::pair<long long, std::string>> scriptedRun(const std::string& flags, const TempDir& data) {
    const auto trace = data.path / "trace.jsonl";
    const ProgramResult run = runProgram(flags + " --data-dir " + data.path.string() + " --vsync off --resolution 1280x720 --trace " +
                                             trace.string() + " --screenshot-at 320:" + (data.path / "end.png").string(),
                                         data.path);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::pair<long long, std::string>> loads;
    for (const auto& line : readTrace(trace))
        if (line["kind"] == "scene_load") loads.emplace_back(line["frame"].get<long long>(), line["scene"].get<std::string>());
    return loads;
}

TEST(FrontDoorRuns, OfflineTheKeyboardTakesPlayOfflineToTheMenu) {
    TempDir data;
    const auto loads = scriptedRun("--set-int UserConsent=1 --online no --input-script '150:Return:down 152:Return:up'", data);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[1].second, "splash");
    EXPECT_EQ(loads[2].second, "MainMenu");
    EXPECT_GE(loads[2].first, 150 + 120) << "two seconds after the choice, not before it";
}

TEST(FrontDoorRuns, ADoubleTapOnPlayStartsOneLoad) {
    TempDir data;
    const auto loads = scriptedRun(
        "--scene MainMenu --input-script '60:Return:down 61:Return:up 63:Return:down 64:Return:up'", data);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].second, "LevelSelection");
}

}  // namespace
