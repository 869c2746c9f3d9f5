// The program's options for the ads and the internet reachability.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "app/App.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// Checks the ad and reachability options at two levels: app::parseArguments is called directly
// with string streams, and the program is launched and judged by the trace it wrote. The parsing
// test goes through refused values first, then the defaults, then accepted values. The launch test
// repeats one headless command with different stored keys and trace files. It searches each trace
// with traceHasLog, which stops at the first log entry containing the text and returns false when
// none does.
bool traceHasLog(const std::filesystem::path& file, const std::string& text) {
    for (const auto& j : readTrace(file))
        if (j["kind"] == "log" && j["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
}

TEST(DeviceOptions, AdsAndOnlineTakeOnlyTheirValues) {
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--ads"}, "--ads needs a value"},
        {{"--ads", "sometimes"}, "--ads needs ready, none or failing, got 'sometimes'"},
        {{"--ads", "READY"}, "--ads needs ready, none or failing"},
        {{"--online"}, "--online needs a value"},
        {{"--online", "true"}, "--online needs yes or no, got 'true'"},
    };
    // Messages are matched as substrings, so the READY case can leave out the quoted value that
    // the 'sometimes' case spells out.
    for (const auto& [args, message] : bad) {
        std::ostringstream out, err;
        const app::ParseResult r = app::parseArguments(args, out, err);
        EXPECT_FALSE(r.options);
        EXPECT_EQ(r.status, app::exitUsage);
        EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
    }

    std::ostringstream out, err;
    app::ParseResult r = app::parseArguments({}, out, err);
    // The assertions on r.options stop the test here, because the lines after them dereference it.
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->adMode, AdMode::Ready);
    EXPECT_FALSE(r.options->online);
    r = app::parseArguments({"--ads", "failing", "--online", "no"}, out, err);
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->adMode, AdMode::Failing);
    EXPECT_EQ(r.options->online, false);
    EXPECT_EQ(app::parseArguments({"--online", "yes"}, out, err).options->online, true);

    std::ostringstream help;
    app::parseArguments({"--help"}, help, err);
    EXPECT_NE(help.str().find("--ads MODE"), std::string::npos);
    EXPECT_NE(help.str().find("--online yes|no"), std::string::npos);
}

TEST(DeviceOptions, TheAdNetworkRunsOnTheBuildsKeyUnlessAnotherIsStored) {
    TempDir dir;
    const auto scene = (dataDir() / "scenes" / "Program.json").string();
    // The three runs share one data directory, and a stored key stays there between runs. The run
    // without a key must therefore come first, and the third run has to overwrite NOTAKEY.
    const std::string common = "--headless --frames 3 --scene-file " + scene + " --data-dir " + dir.path.string();
    // A fresh install has no stored key: the build's own starts the network.
    ASSERT_EQ(runProgram(common + " --trace " + (dir.path / "a.jsonl").string()).status, 0);
    EXPECT_FALSE(traceHasLog(dir.path / "a.jsonl", "ads are off"));
    // A stored key replaces the build's, even a bad one.
    ASSERT_EQ(runProgram(common + " --set-string AdAppKey=NOTAKEY --trace " + (dir.path / "b.jsonl").string()).status, 0);
    EXPECT_TRUE(traceHasLog(dir.path / "b.jsonl", "application key 'NOTAKEY'"));
    ASSERT_EQ(runProgram(common + " --set-string AdAppKey=1a2b3c4d5 --trace " + (dir.path / "c.jsonl").string()).status, 0);
    EXPECT_FALSE(traceHasLog(dir.path / "c.jsonl", "ads are off"));
    EXPECT_EQ(runProgram("--ads maybe").status, 2);
}

}  // namespace
