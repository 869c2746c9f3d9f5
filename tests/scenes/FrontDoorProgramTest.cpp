// The program's road from launch to the menus on a fresh data folder, read from its trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// Each instance runs the program once, in its constructor, and keeps the parsed trace in memory,
// so every query reads the same finished run. The temporary folder belongs to the instance and is
// new for each test, which is what makes the install a fresh one.
struct ProgramRun {
    TempDir dir;
    std::vector<nlohmann::json> trace;
    // A constructor cannot use ASSERT, so a bad exit status is recorded as a failure and the trace
    // is still read.
    explicit ProgramRun(const std::string& flags) {
        const auto file = dir.path / "trace.jsonl";
        const ProgramResult r = runProgram("--headless --data-dir " + dir.path.string() + " --trace " + file.string() + " " + flags, dir.path);
        EXPECT_EQ(r.status, 0) << r.err;
        trace = readTrace(file);
    }
    // (frame, scene) of every scene load.
    std::vector<std::pair<long long, std::string>> sceneLoads() const {
        std::vector<std::pair<long long, std::string>> loads;
        for (const auto& line : trace)
            if (line["kind"] == "scene_load") loads.emplace_back(line["frame"].get<long long>(), line["scene"].get<std::string>());
        return loads;
    }
    // Paths come in trace order with repeats kept; `under` is a plain text prefix, so
    // "Canvas/Levels/Level" also matches "Canvas/Levels/Level0/Lock".
    std::vector<std::string> switched(bool on, const std::string& under) const {
        std::vector<std::string> paths;
        for (const auto& line : trace)
            if (line["kind"] == "active" && line["active"].get<bool>() == on &&
                line["path"].get<std::string>().rfind(under, 0) == 0)
                paths.push_back(line["path"]);
        return paths;
    }
};

TEST(FrontDoorProgram, AFreshInstallShowsTheConsentPanelAndLoadsNothingElse) {
    // 240 frames are four seconds, long enough for the splash and the menu to have loaded if the
    // start scene had passed on.
    const ProgramRun run("--frames 240");
    ASSERT_EQ(run.sceneLoads().size(), 1u);
    EXPECT_EQ(run.sceneLoads()[0].second, "Start");
    const auto shown = run.switched(true, "Canvas/Consent");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Canvas/Consent"), shown.end());
}

TEST(FrontDoorProgram, WithConsentStoredAndOnlineTheMenuFollowsTheSplashTwoSecondsLater) {
    const ProgramRun run("--frames 260 --set-int UserConsent=1 --online yes");
    const auto loads = run.sceneLoads();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0], (std::pair<long long, std::string>{0, "Start"}));
    EXPECT_EQ(loads[1].second, "splash");
    EXPECT_LE(loads[1].first, 2) << "the start scene passes straight on";
    EXPECT_EQ(loads[2].second, "MainMenu");
    // Two seconds are 120 frames at 60 a second, counted from the splash's load; six more are
    // allowed for the menu's load.
    EXPECT_GE(loads[2].first - loads[1].first, 120);
    EXPECT_LE(loads[2].first - loads[1].first, 126);
}

TEST(FrontDoorProgram, OnAFreshInstallOnlyTheFirstLevelIsOpen) {
    const ProgramRun run("--frames 10 --scene LevelSelection");
    EXPECT_EQ(run.switched(false, "Canvas/Levels/Level"), std::vector<std::string>{"Canvas/Levels/Level0/Lock"});
    // Without this flag the loop would pass on a trace that stores no unlock at all.
    bool stored = false;
    for (const auto& line : run.trace)
        if (line["kind"] == "setting" && line["key"].get<std::string>().rfind("UnlockLevel", 0) == 0) {
            EXPECT_EQ(line["key"], "UnlockLevel0");
            EXPECT_EQ(line["value"], "1");
            stored = true;
        }
    EXPECT_TRUE(stored);
}

}  // namespace
