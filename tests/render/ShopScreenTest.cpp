// The skins shop of the main menu under a virtual display, opened and used from the keyboard: the panel's
// lettering, the cash, and the preview model wearing the skin being looked at, at two window sizes.
#include <gtest/gtest.h>

#include "render/Pixels.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

bool whiteText(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool gold(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 110; }
bool darkArmour(Rgb c) { return c.r < 45 && c.g < 45 && c.b < 55; }

// Pixels passing `pred` in a rect given in canvas units from the left edge and the middle height of a
// 1080-high canvas (the shop's panel hangs from the left edge).
template <class Pred>
int countIn(const Frame& f, float left, float centreY, float width, float height, Pred pred) {
    const float scale = static_cast<float>(f.height) / 1080.0f;
    const int x0 = static_cast<int>(left * scale), x1 = static_cast<int>((left + width) * scale);
    const int y0 = static_cast<int>(f.height / 2.0f - (centreY + height / 2) * scale);
    const int y1 = static_cast<int>(f.height / 2.0f - (centreY - height / 2) * scale);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(f.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(f.width, x1); ++x) n += pred(f.at(x, y));
    return n;
}

class ShopScreen : public ::testing::Test {
protected:
    // Down to Shop and open it; Down to the Night Watch tile and look at it.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        for (const char* size : {"1280x720", "1920x1080"}) {
            TempDir data;
            const auto file = dir_->path / ("shop-" + std::string(size) + ".png");
            const ProgramResult run = runProgram(
                "--scene MainMenu --set-int Cash=1250 --set-int sk_1=1 --data-dir " + data.path.string() +
                    " --vsync off --resolution " + size +
                    " --input-script '50:DownArrow:down 52:DownArrow:up 60:Return:down 62:Return:up"
                    " 70:DownArrow:down 72:DownArrow:up 80:Return:down 82:Return:up' --screenshot-at 100:" + file.string(),
                data.path);
            ASSERT_EQ(run.status, 0) << size << ": " << run.err;
            shots_[size] = Frame::load(file);
        }
    }
    static void TearDownTestSuite() { delete dir_; }

    static TempDir* dir_;
    static std::map<std::string, Frame> shots_;
};

TempDir* ShopScreen::dir_ = nullptr;
std::map<std::string, Frame> ShopScreen::shots_;

TEST_F(ShopScreen, ThePanelIsReadableAndScalesWithTheWindow) {
    const Frame& small = shots_.at("1280x720");
    const Frame& large = shots_.at("1920x1080");
    ASSERT_EQ(small.width, 1280);
    ASSERT_EQ(large.width, 1920);
    // The heading "Skins" and the price line ("Unlocked": the viewed skin is owned), white on the panel.
    for (const auto& [y, width] : {std::pair{430.0f, 400.0f}, std::pair{-110.0f, 600.0f}}) {
        const float left = 550 - width / 2;
        const int smallText = countIn(small, left, y, width, 80, whiteText);
        const int largeText = countIn(large, left, y, width, 80, whiteText);
        const float band = width * 80 * (720.0f / 1080) * (720.0f / 1080);
        EXPECT_GT(smallText, band * 0.04f) << "line at " << y << ": lettering at 1280 x 720";
        EXPECT_LT(smallText, band * 0.6f) << "line at " << y << ": not a block";
        const float growth = static_cast<float>(largeText) / static_cast<float>(std::max(smallText, 1));
        EXPECT_GT(growth, 1.6f) << "line at " << y;
        EXPECT_LT(growth, 3.0f) << "line at " << y;
    }
    for (const char* size : {"1280x720", "1920x1080"})
        EXPECT_GT(countIn(shots_.at(size), 560, 350, 180, 56, gold), 100) << size << ": the cash figure";
}

TEST_F(ShopScreen, ThePreviewBesideThePanelWearsTheSkinLookedAt) {
    for (const char* size : {"1280x720", "1920x1080"}) {
        const Frame& f = shots_.at(size);
        const float scale = static_cast<float>(f.height) / 1080.0f;
        const float rightPart = f.width / scale - 1100;
        // Night Watch's dark armour, helmet and boots stand out against the sky and the stage.
        const int armour = countIn(f, 1100, 0, rightPart, 1080, darkArmour);
        EXPECT_GT(armour, 1500 * scale * scale) << size;
        EXPECT_EQ(countIn(f, 0, 0, 40, 1080, darkArmour), 0) << size << ": nothing dark at the far left";
    }
}

}  // namespace
