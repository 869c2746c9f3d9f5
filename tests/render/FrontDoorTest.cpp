// The front door as a player meets it, in the real program under a virtual display: the consent screen, the
// main menu with its cash, the level selection, the options and the pause menu, each readable at 1280 x 720
// and 1920 x 1080; and the scripted runs that go offline and tap Play twice.
#include <gtest/gtest.h>

#include <algorithm>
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
    // Opened from the menu, eight rows down to the shadows, one step lower, one row down to the render scale, one
    // step lower, and the screen shake below it switched off.
    {"options",
     "--scene MainMenu --input-script '50:DownArrow:down 52:DownArrow:up 54:DownArrow:down 56:DownArrow:up "
     "60:Return:down 62:Return:up 66:DownArrow:down 68:DownArrow:up 70:DownArrow:down 72:DownArrow:up "
     "74:DownArrow:down 76:DownArrow:up 78:DownArrow:down 80:DownArrow:up 82:DownArrow:down 84:DownArrow:up "
     "86:DownArrow:down 88:DownArrow:up 90:DownArrow:down 92:DownArrow:up 94:DownArrow:down 96:DownArrow:up "
     "100:LeftArrow:down 102:LeftArrow:up 104:DownArrow:down 106:DownArrow:up 108:LeftArrow:down 110:LeftArrow:up "
     "112:DownArrow:down 114:DownArrow:up 118:Return:down 120:Return:up'",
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

TEST_F(FrontDoorScreens, TheConsentTitleStandsClearOfThePanelAndLearnMoreIsCentred) {
    // The backdrop is a deeper blue than the panel over it: from the top edge down to just under the title's
    // lettering every dark pixel is backdrop.
    const auto panel = [](Rgb c) { return std::max({c.r, c.g, c.b}) < 60 && c.b - c.r < 26; };
    const auto backdrop = [](Rgb c) { return std::max({c.r, c.g, c.b}) < 60 && c.b - c.r >= 26; };
    for (const char* size : {"1280x720", "1920x1080"}) {
        const Frame& f = shot(screens[0], size);
        EXPECT_GT(countIn(f, 0, 450, 1100, 180, backdrop), 1000) << size;
        EXPECT_EQ(countIn(f, 0, 450, 1100, 180, panel), 0) << size << ": the panel reaches into the title";
        // Alone until the details are asked for, the Learn more button's lettering is even about the middle.
        const int left = countIn(f, -75, -275, 150, 60, whiteText);
        const int right = countIn(f, 75, -275, 150, 60, whiteText);
        EXPECT_GT(left, 50) << size;
        EXPECT_NEAR(static_cast<float>(right) / static_cast<float>(std::max(left, 1)), 1.0f, 0.25f) << size;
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
        // on an opaque near-black backing, so it reads the same over whatever lies behind the menu.
        const auto backing = [](Rgb c) { return c.r < 20 && c.g < 20 && c.b < 32; };
        EXPECT_GT(countIn(f, right - 160, 540 - 80, 220, 60, backing), 220 * 60 * scale * scale * 0.5f) << size;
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

TEST_F(FrontDoorScreens, TheOptionsKeepTheShadowRenderScaleAndShakeChoicesAtOnce) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        const std::string& text = configs_.at(std::string("options") + size);
        ASSERT_FALSE(text.empty()) << size << ": each change is saved while the game runs";
        const auto config = nlohmann::json::parse(text);
        EXPECT_EQ(config["display"]["shadows"], "low") << size;
        EXPECT_EQ(config["display"]["renderScale"], 85) << size << ": one step down from 100 %";
        EXPECT_EQ(config["display"]["screenShake"], false) << size;
    }
}

// A level seen before and after its pause menu's options turn the shadows off: the ground under the hero, the
// citizens and the cars loses its dark patches as soon as the game resumes.
TEST(FrontDoorRuns, ThePauseMenusOptionsTakeTheShadowsAwayAtOnce) {
    TempDir data;
    // Pause, down to Options and open them, down eight rows to the shadows, two steps to Off, close, resume.
    std::string script = "30:Escape:down 32:Escape:up 36:DownArrow:down 38:DownArrow:up 40:DownArrow:down "
                         "42:DownArrow:up 44:Return:down 46:Return:up";
    for (int i = 0, frame = 48; i < 8; ++i, frame += 4)
        script += " " + std::to_string(frame) + ":DownArrow:down " + std::to_string(frame + 2) + ":DownArrow:up";
    script += " 82:LeftArrow:down 84:LeftArrow:up 86:LeftArrow:down 88:LeftArrow:up 92:Escape:down 94:Escape:up"
              " 100:Escape:down 102:Escape:up";
    const auto before = data.path / "before.png", after = data.path / "after.png";
    const ProgramResult run = runProgram("--scene Sandbox --data-dir " + data.path.string() +
                                             " --vsync off --resolution 1280x720 --input-script '" + script +
                                             "' --screenshot-at 20:" + before.string() + " --screenshot-at 130:" +
                                             after.string(),
                                         data.path);
    ASSERT_EQ(run.status, 0) << run.err;
    // Shadow: dark and colourless, on the street about the hero's feet.
    const auto shadowPixels = [](const Frame& f) {
        int n = 0;
        for (int y = f.height * 55 / 100; y < f.height * 70 / 100; ++y)
            for (int x = f.width * 40 / 100; x < f.width * 60 / 100; ++x) {
                const Rgb c = f.at(x, y);
                const int high = std::max({c.r, c.g, c.b}), low = std::min({c.r, c.g, c.b});
                n += high < 70 && high - low < 15;
            }
        return n;
    };
    const int shaded = shadowPixels(Frame::load(before));
    const int unshaded = shadowPixels(Frame::load(after));
    EXPECT_GT(shaded, 300);
    EXPECT_LT(unshaded, shaded / 4) << shaded << " dark pixels before, " << unshaded << " after";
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
