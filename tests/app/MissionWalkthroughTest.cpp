// Each finished mission played from start to end by the autoplay pilot in the real program: the run ends with
// the objective complete, and the goals appeared in the order the mission design gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

struct Mission {
    int level;
    std::vector<std::string> goals;
};

class MissionWalkthrough : public ::testing::TestWithParam<Mission> {};

TEST_P(MissionWalkthrough, ThePilotFinishesEveryGoalInOrder) {
    const Mission& mission = GetParam();
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    const ProgramResult r = runProgram("--headless --autoplay-level " + std::to_string(mission.level) + " --data-dir " +
                                       dir.path.string() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> shown;
    std::string result;
    for (const auto& line : readTrace(trace)) {
        const bool goal = line["kind"] == "goal", outcome = line["kind"] == "objective";
        if ((!goal && !outcome) || line["level"] != mission.level) continue;
        if (goal) shown.push_back(line["text"]);
        else result = line["result"];
    }
    EXPECT_EQ(shown, mission.goals);
    EXPECT_EQ(result, "complete");
}

INSTANTIATE_TEST_SUITE_P(Levels, MissionWalkthrough,
                         ::testing::Values(Mission{0,
                                                   {"Meet Chief Ramos at the plaza", "Stop the two thugs",
                                                    "Report back to the Chief"}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
