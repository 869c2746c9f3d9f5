// The program as a user runs it: options, exit statuses, presets and the trace.
#include <gtest/gtest.h>

#include <sstream>

#include "app/App.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// Exercises the command line at two levels. The ProgramOptions tests call app::parseArguments
// in-process and look at the parsed options, the status and the text written to the streams. The
// Program tests launch the program through runProgram and look at its exit status, error output,
// trace file and stored settings. Runs that name a scene get a TempDir of the test's own as data
// directory, so presets stored by one test do not reach another.
TEST(ProgramOptions, RejectsUnknownFlagsAndMalformedValues) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The refused values include some that look numeric: 99999999999 is a whole number but exceeds
    // 2147483647, the largest 32-bit int, and nan is a word that common float parsers accept.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "whole number of frames"},
        {{"--frames", "-1"}, "whole number of frames"},
        {{"--set-int", "Level"}, "needs KEY=VALUE"},
        {{"--set-int", "Level=3.5"}, "not a valid value"},
        {{"--set-int", "Level=99999999999"}, "not a valid value"},
        {{"--set-float", "MainAudio=loud"}, "not a valid value"},
        {{"--set-float", "MainAudio=nan"}, "not a valid value"},
        {{"--scene", "A", "--scene-file", "b.json"}, "cannot be used together"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        const app::ParseResult r = app::parseArguments(c.args, out, err);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.status, app::exitUsage);
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

TEST(ProgramOptions, ParsesPresetsAndRunSettings) {
    std::ostringstream out, err;
    const app::ParseResult r = app::parseArguments(
        {"--headless", "--frames", "5", "--set-int", "Level=2", "--set-float", "MainAudio=0.25", "--set-string",
         "Name=a=b", "--data-dir", "/tmp/x", "--seed", "7"},
        out, err);
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(*r.options->frames, 5);
    // Presets keep their command-line order whatever their type, so index 0 is Level, 1 is
    // MainAudio and 2 is Name.
    ASSERT_EQ(r.options->presets.size(), 3u);
    EXPECT_EQ(r.options->presets[0].intValue, 2);
    EXPECT_FLOAT_EQ(r.options->presets[1].floatValue, 0.25f);
    // Only the first equals sign separates key from value, so Name=a=b gives the value a=b.
    EXPECT_EQ(r.options->presets[2].stringValue, "a=b");
    EXPECT_EQ(r.options->seed, 7u);

    std::ostringstream help;
    // Asking for help yields no options, just as an error does, so a caller has to look at the
    // status to tell them apart. The text goes to the first stream.
    EXPECT_FALSE(app::parseArguments({"--help"}, help, err).options);
    EXPECT_NE(help.str().find("--scene-file"), std::string::npos);
}

TEST(Program, RunsASmallSceneHeadlessAndTracesIt) {
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    const ProgramResult r = runProgram("--headless --frames 120 --scene-file " + (dataDir() / "scenes" / "Program.json").string() +
                                " --data-dir " + dir.path.string() + " --set-int Level=4 --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = readTrace(trace);
    // Calling front() on an empty vector is undefined, so the test stops here if the trace has no
    // lines.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["kind"], "setting");  // presets are written before the first scene loads
    EXPECT_EQ(lines.front()["key"], "Level");
    // The trace holds the value as text, even for an integer preset, so it is compared with a
    // string.
    EXPECT_EQ(lines.front()["value"], "4");
    bool load = false;
    for (auto& l : lines) {
        EXPECT_TRUE(l.contains("frame") && l.contains("time"));
        if (l["kind"] == "scene_load") load = true;
    }
    EXPECT_TRUE(load);
    // The preset stays in the store.
    EXPECT_EQ(StoredSettings::open(dir.path / StoredSettings::fileName)->getInt("Level"), 4);
}

TEST(Program, ABrokenSceneExitsWithStatusTwoNamingFileObjectAndField) {
    TempDir dir;
    const auto broken = dataDir() / "scenes" / "Broken.json";
    const ProgramResult r = runProgram("--headless --frames 10 --data-dir " + dir.path.string() + " --scene-file " + broken.string());
    EXPECT_EQ(r.status, 2);
    // File, object and field are searched for separately, which leaves the wording and order of
    // the message free.
    EXPECT_NE(r.err.find(broken.string()), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("object 'Camera/Rig'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("field 'Transform.scale'"), std::string::npos) << r.err;
}

TEST(Program, UnknownSceneAndBadOptionExitWithStatusTwo) {
    TempDir dir;
    // A scene that cannot be found ends with the same status 2 as a malformed option.
    EXPECT_EQ(runProgram("--headless --frames 1 --data-dir " + dir.path.string() + " --scene Nowhere").status, 2);
    EXPECT_EQ(runProgram("--no-such-flag").status, 2);
    EXPECT_EQ(runProgram("--version").status, 0);
}

}  // namespace
