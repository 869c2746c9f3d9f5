// Desktop display settings: the configuration file, its problems, and the command line that overrides it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/DesktopConfig.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// Checks how the display settings are read from the configuration file, written back, and
// overridden by flags. Loading gives a usable configuration whatever the file holds: a bad value
// falls back to its default and is reported in the error stream, while a missing file is not
// reported at all. ConfigFile writes a text to a temporary file and loads it, keeping the messages
// for the test. The flag tests call the parser directly and look at the options it returns, or at
// its exit status and message when it refuses.
struct ConfigFile {
    TempDir dir;
    std::filesystem::path path = dir.path / "config.json";
    std::ostringstream err;
    app::DesktopConfig load(const std::string& text) {
        std::ofstream(path) << text;
        return app::loadDesktopConfig(path, err);
    }
};

TEST(DesktopConfig, ReadsEveryKeyAndDefaultsWithoutAFile) {
    ConfigFile f;
    // A first start has no file, so its absence gives the defaults and no message; the empty err
    // checked further down covers this load as well.
    const app::DesktopConfig none = app::loadDesktopConfig(f.dir.path / "absent.json", f.err);
    EXPECT_EQ(none.width, 1280);
    EXPECT_EQ(none.height, 720);
    EXPECT_FALSE(none.fullscreen);
    EXPECT_TRUE(none.vsync);
    EXPECT_TRUE(none.pauseOnFocusLoss);
    EXPECT_TRUE(none.subtitles);
    EXPECT_FALSE(none.showFrameRate);
    EXPECT_EQ(none.shadows, engine::ShadowQuality::High);
    EXPECT_EQ(none.renderScale, 100);
    EXPECT_TRUE(none.screenShake);
    // Every value here differs from its default, so a key that the loader skipped would show up in
    // the checks.
    const app::DesktopConfig c = f.load(
        R"({"display": {"resolution": "1920x1080", "fullscreen": true, "vsync": false, "frameRate": true,
                        "shadows": "low", "renderScale": 70, "screenShake": false}, "pauseOnFocusLoss": false,
            "subtitles": false})");
    EXPECT_EQ(c.shadows, engine::ShadowQuality::Low);
    EXPECT_EQ(c.renderScale, 70);
    EXPECT_FALSE(c.screenShake);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
    EXPECT_TRUE(c.fullscreen);
    EXPECT_FALSE(c.vsync);
    EXPECT_TRUE(c.showFrameRate);
    EXPECT_FALSE(c.pauseOnFocusLoss);
    EXPECT_FALSE(c.subtitles);
    EXPECT_EQ(f.err.str(), "");
    // What is saved reads back the same.
    std::ostringstream err;
    // Saved over the text just read, so the comparison that follows can only succeed if the saver
    // writes every setting that differs from its default.
    ASSERT_TRUE(app::saveDesktopConfig(f.path, c, err)) << err.str();
    EXPECT_EQ(app::loadDesktopConfig(f.path, err), c);
}

TEST(DesktopConfig, TheRenderScaleIsFullInAnOlderFileAndReadsBackAsSaved) {
    ConfigFile f;
    const app::DesktopConfig old = f.load(R"({"display": {"resolution": "1600x900", "shadows": "off"}})");
    EXPECT_EQ(old.renderScale, 100);
    EXPECT_EQ(old.width, 1600);
    EXPECT_EQ(f.err.str(), "") << "a file from before the setting is no problem";
    // Covers the automatic setting, both ends of the percentage range and a value between them.
    // Automatic shares one integer with the percentages, so it needs its own way into the file and
    // back.
    for (int scale : {engine::autoRenderScale, 50, 85, 100}) {
        app::DesktopConfig c;
        c.renderScale = scale;
        std::ostringstream err;
        ASSERT_TRUE(app::saveDesktopConfig(f.path, c, err)) << err.str();
        EXPECT_EQ(app::loadDesktopConfig(f.path, err).renderScale, scale);
        EXPECT_EQ(err.str(), "");
    }
    // The refused values are an unknown word, a number on each side of 50 to 100, a value of
    // another type and a number written as a string with a fraction. Each must give 100, the
    // default, and not the nearest allowed value.
    for (const char* bad : {R"("huge")", "30", "101", "true", R"("70.5")"}) {
        std::ostringstream err;
        std::ofstream(f.path) << R"({"display": {"renderScale": )" << bad << "}}";
        EXPECT_EQ(app::loadDesktopConfig(f.path, err).renderScale, 100) << bad;
        EXPECT_NE(err.str().find(R"(config.json: display.renderScale: expected "auto" or a percentage from 50 to 100)"),
                  std::string::npos)
            << err.str();
    }
}

TEST(DesktopConfig, ReportsEachBadKeyWithTheFileAndKeepsItsDefault) {
    ConfigFile f;
    // One good key stands among the bad ones to show that loading goes on after a problem.
    const app::DesktopConfig c = f.load(
        R"({"display": {"resolution": "big", "fullscreen": true, "vsync": "yes", "gamma": 2, "shadows": "ultra"},
            "volume": 3})");
    EXPECT_EQ(c.shadows, engine::ShadowQuality::High);
    EXPECT_TRUE(c.fullscreen) << "the good keys still apply";
    EXPECT_TRUE(c.vsync);
    EXPECT_EQ(c.width, 1280);
    const std::string err = f.err.str();
    // An unknown key is reported at both depths, inside display and at the top, each with its full
    // path.
    for (const char* expected : {"config.json: display.resolution: expected \"WIDTHxHEIGHT\"",
                                 "config.json: display.vsync: expected true or false", "config.json: display.gamma: unknown key",
                                 "config.json: volume: unknown key",
                                 R"(config.json: display.shadows: expected "high", "low" or "off", got "ultra"; using "high")"})
        EXPECT_NE(err.find(expected), std::string::npos) << expected << "\n" << err;
}

TEST(DesktopConfig, AFileThatIsNotJsonGivesTheDefaults) {
    // The first text is cut off and does not parse. The other two are valid JSON of the wrong
    // shape: a list at the top, and a number where the display object belongs.
    for (const char* text : {"{\"display\": ", "[1, 2]", R"({"display": 5})"}) {
        // A new file and error stream for each text, so that a message left from an earlier one
        // cannot satisfy the check.
        ConfigFile f;
        const app::DesktopConfig c = f.load(text);
        EXPECT_EQ(c.width, 1280) << text;
        EXPECT_TRUE(c.vsync);
        EXPECT_NE(f.err.str().find(f.path.string()), std::string::npos) << f.err.str();
    }
}

TEST(DesktopConfig, AParseErrorSaysTheLineAndColumn) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"display\": {\"resolution\": \"1x1\"},\n \"pauseOnFocusLoss\": 1e999}", "line 2, column"},
        {"{\n\n  \"display\": }", "line 3, column 14"},
    };
    for (const auto& [text, where] : cases) {
        ConfigFile f;
        // The first text sets a valid 1x1 before its error, so a width of 1280 shows that nothing
        // read ahead of the error is kept.
        EXPECT_EQ(f.load(text).width, 1280) << text;
        const std::string err = f.err.str();
        EXPECT_NE(err.find(f.path.string() + ": " + where), std::string::npos) << err;
        EXPECT_NE(err.find("using the default settings"), std::string::npos) << err;
    }
}

// A save killed at any moment leaves the old file or the new one, never a cut-off one that would drop the
// player's controls at the next start.
TEST(DesktopConfig, ASaveKilledHalfwayLeavesTheOldOrTheNewFile) {
    TempDir dir;
    const auto file = dir.path / "config.json";
    // The two configurations differ in size and in controls, so a file that mixed them could be
    // told from either one.
    app::DesktopConfig small, large;
    large.width = 1920;
    large.height = 1080;
    large.controls.look.sensitivity = 2.5f;
    large.controls.look.invertY = true;
    std::ostringstream ignored;
    // There has to be a complete file before the first round, because that child may be killed
    // before it finishes a single save.
    ASSERT_TRUE(app::saveDesktopConfig(file, small, ignored));
    // The fixed seed gives the same series of waits in each run of the test.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        // fork returns -1 when it fails, and kill with -1 would signal every process this user may
        // signal, so the test has to stop here.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves the two configurations in turn and never leaves this loop. Only the
            // kill ends it, so it cannot go on to run the rest of the tests as a second copy.
            for (int i = 0;; ++i) app::saveDesktopConfig(file, i % 2 ? small : large, ignored);
        }
        // Waits between 200 and 3199 microseconds, so that the kill falls at different points of a
        // save from round to round.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 3000));
        ::kill(child, SIGKILL);
        // Waits until the child is really gone. Without this it could still be writing while the
        // file is read below, and the ended children would pile up as zombies.
        waitpid(child, nullptr, 0);
        std::ostringstream err;
        const app::DesktopConfig read = app::loadDesktopConfig(file, err);
        // A cut-off file would be reported by the loader, so an empty stream means that the file
        // was whole.
        ASSERT_EQ(err.str(), "") << "after kill " << round;
        EXPECT_TRUE(read.width == small.width || read.width == large.width);
        // The width tells which of the two saves was found, and the controls have to come from
        // that same one.
        EXPECT_EQ(read.controls, read.width == small.width ? small.controls : large.controls);
    }
}

TEST(DesktopConfig, LivesUnderTheConfigurationHome) {
    setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    EXPECT_EQ(app::defaultConfigFile(), "/tmp/conf/skyline-guardian/config.json");
    // Only an absolute path counts. With a relative one, as with none at all, the folder is
    // .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(app::defaultConfigFile(), "/home/player/.config/skyline-guardian/config.json")
        << "a relative XDG_CONFIG_HOME is ignored";
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(app::defaultConfigFile(), "/home/player/.config/skyline-guardian/config.json");
}

TEST(DesktopConfig, ParsesResolutions) {
    // An empty result means that the text was refused: a zero, a missing side, a third number, a
    // sign, or a side that is too large. The smallest size allowed is 1x1.
    const std::pair<const char*, std::optional<std::pair<int, int>>> cases[] = {
        {"1280x720", std::pair{1280, 720}}, {"1x1", std::pair{1, 1}}, {"0x720", std::nullopt},
        {"1280", std::nullopt},           {"1280x", std::nullopt},  {"x720", std::nullopt},
        {"1280x720x3", std::nullopt},     {"-5x5", std::nullopt},   {"99999x720", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(app::parseResolution(text), expected) << text;
}

TEST(DisplayOptions, OverrideTheFileForOneRun) {
    std::ostringstream out, err;
    const app::ParseResult r = app::parseArguments(
        {"--fullscreen", "--resolution", "800x600", "--vsync", "off", "--screenshot", "a.png", "--screenshot-frame", "9",
         "--shadows", "off", "--screen-shake", "off", "--render-scale", "70"},
        out, err);
    ASSERT_TRUE(r.options) << err.str();
    EXPECT_EQ(r.options->fullscreen, true);
    EXPECT_EQ(r.options->resolution, (std::pair{800, 600}));
    // Compared with false and not merely tested for it, since a flag that was never given also
    // tests as false, as the plain run below shows.
    EXPECT_EQ(r.options->vsync, false);
    EXPECT_EQ(r.options->screenshot, "a.png");
    EXPECT_EQ(r.options->screenshotFrame, 9);
    EXPECT_EQ(r.options->shadows, engine::ShadowQuality::Off);
    EXPECT_EQ(r.options->screenShake, false);
    EXPECT_EQ(r.options->renderScale, 70);
    EXPECT_EQ(app::parseArguments({"--render-scale", "auto"}, out, err).options->renderScale, engine::autoRenderScale);
    // Without flags the options must not carry defaults of their own: those would override what
    // the player has in the file.
    const app::ParseResult plain = app::parseArguments({}, out, err);
    EXPECT_FALSE(plain.options->fullscreen) << "unset: the file decides";
    EXPECT_FALSE(plain.options->vsync);
    EXPECT_FALSE(plain.options->renderScale);
}

TEST(DisplayOptions, ScriptedRunsTypeKeysAndSaveSeveralScreenshots) {
    std::ostringstream out, err;
    // One flag may hold several events separated by spaces, and a repeated flag adds to the list.
    // The two from the first flag and the one from the second make three, in the order they were
    // given.
    const app::ParseResult r = app::parseArguments(
        {"--input-script", "30:W:down  90:LeftShift:down", "--input-script", "150:W:up", "--screenshot-at", "20:a.png",
         "--screenshot-at", "160:dir/b:c.png", "--trace-object", "Hero"},
        out, err);
    ASSERT_TRUE(r.options) << err.str();
    const auto& script = r.options->inputScript;
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].frame, 30);
    EXPECT_EQ(script[0].key, KeyCode::W);
    EXPECT_TRUE(script[0].down);
    EXPECT_EQ(script[1].key, KeyCode::LeftShift);
    EXPECT_EQ(script[2].frame, 150);
    EXPECT_FALSE(script[2].down);
    ASSERT_EQ(r.options->screenshotsAt.size(), 2u);
    EXPECT_EQ(r.options->screenshotsAt[1].frame, 160);
    EXPECT_EQ(r.options->screenshotsAt[1].file, "dir/b:c.png") << "only the first colon ends the frame";
    EXPECT_EQ(r.options->tracedObjects, std::vector<std::string>{"Hero"});
}

TEST(DisplayOptions, RejectsMalformedValues) {
    // Some of these are bad values and some are good flags that do not go together, such as a
    // screenshot in a run without a window. 49 lies just below the range and 0 just below the
    // first frame.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--resolution", "wide"}, "WIDTHxHEIGHT"},
        {{"--vsync", "maybe"}, "on or off"},
        {{"--shadows", "ultra"}, "high, low or off"},
        {{"--screen-shake", "yes"}, "on or off"},
        {{"--render-scale", "49"}, "auto or a percentage from 50 to 100"},
        {{"--render-scale", "0.7"}, "auto or a percentage from 50 to 100"},
        {{"--windowed", "--fullscreen"}, "cannot be used together"},
        {{"--screenshot-frame", "0"}, "frame number from 1"},
        {{"--headless", "--screenshot", "a.png"}, "needs the window"},
        {{"--screenshot"}, "needs a value"},
        {{"--screenshot-at", "shot.png"}, "FRAME:PATH"},
        {{"--screenshot-at", "0:shot.png"}, "FRAME:PATH"},
        {{"--screenshot-at", "5:"}, "FRAME:PATH"},
        {{"--headless", "--screenshot-at", "5:a.png"}, "needs the window"},
        {{"--input-script", "30:W"}, "FRAME:KEY:down"},
        {{"--input-script", "0:W:down"}, "FRAME:KEY:down"},
        {{"--input-script", "30:W:held"}, "FRAME:KEY:down"},
        {{"--input-script", "30:Spcae:down"}, "'Spcae' is not a key name"},
        {{"--input-script", "30:Mouse0:down"}, "'Mouse0' is not a key name"},
        {{"--replay", "run.jsonl", "--input-script", "30:W:down"}, "cannot be used together"},
        {{"--record-input"}, "needs a value"},
    };
    for (const auto& [args, message] : cases) {
        std::ostringstream out, err;
        const app::ParseResult r = app::parseArguments(args, out, err);
        EXPECT_FALSE(r.options);
        // The parser itself returns the usage status along with the missing options, and the
        // message tells which rule was broken.
        EXPECT_EQ(r.status, app::exitUsage);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }
}

}  // namespace
