// The options screen of the main menu: the desktop choices through the preferences, the audio through the
// stored settings.
#include <gtest/gtest.h>

#include <tuple>

#include "platform/device/Preferences.h"
#include "platform/ui/SubtitleSettings.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/OptionsMenu.h"

using namespace test;

namespace {

// The listener is in place before the scene loads, so `saved` also catches a save caused by
// loading or opening the menu. Tests that expect it to be empty rely on that.
struct Options : ::testing::Test {
    GameEngine e;
    Preferences* prefs = nullptr;
    std::vector<PlayerChoices> saved;
    Options() {
        e.addRunSystems();
        prefs = e.system<Preferences>();
        prefs->setListener([this](const PlayerChoices& c) { saved.push_back(c); });
        e.scenes().loadNow("MainMenu");
        e.frames(60);
    }
    // Runs a frame after the click, so callers can read the rows straight away. Tests load their
    // choices before calling this.
    void open() {
        e.get<Button>("Canvas/Menu/Options").click();
        e.frames(1);
    }
    Toggle& toggle(const char* row) { return e.get<Toggle>(std::string("Canvas/Options/Rows/") + row); }
    Slider& slider(const char* row) { return e.get<Slider>(std::string("Canvas/Options/Rows/") + row); }
};

TEST_F(Options, ShowTheChoicesAndSaveEachChangeAtOnce) {
    PlayerChoices c;
    c.width = 1920;
    c.height = 1080;
    c.subtitles = false;
    c.cameraSensitivity = 2.5f;
    c.invertY = true;
    prefs->load(c);
    // Switched off by hand so that finding it on further down can only come from the toggle.
    e.system<SubtitleSettings>()->enabled = false;
    open();
    EXPECT_FALSE(toggle("Subtitles").isOn());
    EXPECT_TRUE(toggle("InvertY").isOn());
    EXPECT_FLOAT_EQ(slider("Sensitivity").value(), 2.5f);
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/ResolutionValue").text, "1920 x 1080");
    EXPECT_TRUE(saved.empty()) << "showing them changes nothing";

    toggle("Subtitles").setIsOn(true);
    EXPECT_TRUE(e.system<SubtitleSettings>()->enabled) << "the next cutscene shows them";
    // One change gives one save, and that save carries the full set of choices, not just the
    // changed one.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved.back().subtitles);
    EXPECT_TRUE(saved.back().invertY) << "the rest as it was";
    EXPECT_EQ(saved.back().width, 1920);

    // The slider's value is a position in the list of sizes, smallest first, so one step down from
    // 1920 x 1080 is 1600 x 900.
    slider("Resolution").setValue(slider("Resolution").value() - 1);
    EXPECT_EQ(saved.back().width, 1600);
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/ResolutionValue").text, "1600 x 900");
    toggle("Fullscreen").setIsOn(true);
    EXPECT_TRUE(prefs->choices().fullscreen);
}

// The positions are 0 for Off, 1 for Low and 2 for High. Both choices start away from the values
// set later, so the changes are real ones.
TEST_F(Options, TheShadowRowStepsOffLowHighAndTheShakeRowFlips) {
    PlayerChoices c;
    c.shadows = ShadowQuality::Low;
    c.screenShake = false;
    prefs->load(c);
    open();
    EXPECT_EQ(slider("Shadows").value(), 1);
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/ShadowsValue").text, "Low");
    EXPECT_FALSE(toggle("ScreenShake").isOn());

    // The slider's ends are the quality's ends: no step beyond High or below Off.
    for (const auto& [value, quality, name] : {std::tuple{2.0f, ShadowQuality::High, "High"},
                                               std::tuple{9.0f, ShadowQuality::High, "High"},
                                               std::tuple{0.0f, ShadowQuality::Off, "Off"},
                                               std::tuple{-3.0f, ShadowQuality::Off, "Off"}}) {
        // Values outside the range are held at its ends: 9 lands on High and -3 on Off. The last
        // case leaves Off stored, which the final check of this test depends on.
        slider("Shadows").setValue(value);
        EXPECT_EQ(prefs->choices().shadows, quality) << value;
        EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/ShadowsValue").text, name) << value;
    }
    toggle("ScreenShake").setIsOn(true);
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved.back().screenShake);
    EXPECT_EQ(saved.back().shadows, ShadowQuality::Off) << "the rest as it was";
}

// Position 0 is 50 %, 2 is 85 % and 3 is 100 %. Auto is the last step, so 9, beyond the end, lands
// there.
TEST_F(Options, TheRenderScaleRowStepsThroughTheFixedScalesToAuto) {
    open();
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/RenderScaleValue").text, "100 %") << "the default";
    EXPECT_EQ(slider("RenderScale").value(), 3);
    for (const auto& [value, scale, name] : {std::tuple{0.0f, 50, "50 %"}, std::tuple{2.0f, 85, "85 %"},
                                             std::tuple{3.0f, 100, "100 %"}, std::tuple{9.0f, autoRenderScale, "Auto"}}) {
        slider("RenderScale").setValue(value);
        EXPECT_EQ(prefs->choices().renderScale, scale) << value;
        EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/RenderScaleValue").text, name) << value;
    }
}

// The label shows the stored 60 while the slider can only rest on a step, here 1 for 70 %. Opening
// the screen or changing another row must not write that 70 back; only moving this slider replaces
// the 60, with 50 at position 0.
TEST_F(Options, ARenderScaleBetweenTheStepsStaysUntilTheRowIsMoved) {
    PlayerChoices c;
    c.renderScale = 60;  // from the command line
    prefs->load(c);
    open();
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/RenderScaleValue").text, "60 %");
    EXPECT_EQ(slider("RenderScale").value(), 1) << "shown on the next step up, 70 %";
    toggle("ScreenShake").setIsOn(false);
    EXPECT_EQ(saved.back().renderScale, 60) << "another row's change keeps it";
    slider("RenderScale").setValue(0);
    EXPECT_EQ(saved.back().renderScale, 50);
}

// The odd size joins the list in order of size: 1000 x 700 comes before 1280, so it takes position
// 0 and 1280 follows at position 1.
TEST_F(Options, AnUnusualWindowSizeIsOfferedAmongTheOthers) {
    PlayerChoices c;
    c.width = 1000;
    c.height = 700;
    prefs->load(c);
    open();
    EXPECT_EQ(e.get<Text>("Canvas/Options/Rows/ResolutionValue").text, "1000 x 700");
    EXPECT_EQ(slider("Resolution").value(), 0);
    slider("Resolution").setValue(1);
    EXPECT_EQ(saved.back().width, 1280);
}

TEST_F(Options, TheControlsButtonOpensTheWindowsMenuAndIsHiddenWithoutOne) {
    open();
    // Looks at the row's own flag, since a hidden parent would also make it inactive in the
    // hierarchy. The later check asks for the whole chain to be active, because the button is then
    // clicked.
    EXPECT_FALSE(e.at("Canvas/Options/Rows/Controls").activeSelf()) << "headless there is no controls menu";
    e.get<Button>("Canvas/Options/Rows/Back").click();
    int opened = 0;
    prefs->setControlsMenuOpener([&] { ++opened; });
    // The opener is set while the screen is closed, and the row is expected to appear at the next
    // opening.
    open();
    ASSERT_TRUE(e.at("Canvas/Options/Rows/Controls").activeInHierarchy());
    e.get<Button>("Canvas/Options/Rows/Controls").click();
    EXPECT_EQ(opened, 1);
}

// These rows write to the game's stored settings under the keys read here, spelt exactly so, and
// the listener for the desktop choices stays silent.
TEST_F(Options, TheAudioRowsStoreTheVolumesAndMutes) {
    open();
    slider("Music").setValue(0.25f);
    toggle("MuteEffects").setIsOn(true);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), 0.25f);
    EXPECT_EQ(e.prefs().getInt("SFXToogle"), 1);
    EXPECT_TRUE(saved.empty()) << "audio is the game's own setting, not the desktop's";
}

}  // namespace
