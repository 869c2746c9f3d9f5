// The missions as the autoplay pilot plays them in the shipped Gameplay scene, read back from the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

struct Autoplay {
    std::vector<std::string> goals;  // in the order they were shown
    std::string result;              // "complete", "failed" or empty
};

Autoplay autoplay(int level) {
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    runProgram("--headless --autoplay-level " + std::to_string(level) + " --data-dir " + dir.path.string() +
               " --trace " + trace.string());
    Autoplay run;
    for (const auto& line : readTrace(trace)) {
        if (line["kind"] == "goal" && line["level"] == level) run.goals.push_back(line["text"]);
        if (line["kind"] == "objective" && line["level"] == level) run.result = line["result"];
    }
    return run;
}

// Take-off, the climb to the roof and the landing in the beacon's zone bring on the rooftop fight.
TEST(AutoplayLevels, TakeToTheSkyFliesToTheRooftopBeacon) {
    const Autoplay run = autoplay(1);
    ASSERT_GE(run.goals.size(), 2u);
    EXPECT_EQ(run.goals[0], "Fly to the rooftop beacon");
    EXPECT_EQ(run.goals[1], "Defeat the rooftop gang");
}

}  // namespace
