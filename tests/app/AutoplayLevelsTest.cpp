// The shipped missions played from start to end by the autoplay pilot, as the program runs for a player:
// each finished level ends with its objective complete after showing its goals in the designed order, and
// the bomb's wrong wire fails the Countdown; a level lost past a checkpoint and restarted comes back there
// and is finished from it.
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

struct AutoplayRun {
    ProgramResult program;
    std::vector<std::string> goals;  // in the order they were shown, each once
    std::vector<nlohmann::json> outcomes;
    std::vector<std::string> checkPoints;  // what the stored checkpoint was set to, "deleted" when removed
};

AutoplayRun autoplay(int level, const std::string& extra = "") {
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    AutoplayRun run;
    run.program = runProgram("--headless --autoplay-level " + std::to_string(level) + " " + extra + " --data-dir " +
                             dir.path.string() + " --trace " + trace.string());
    for (const auto& line : readTrace(trace)) {
        if (line["kind"] == "goal" && line["level"] == level) {
            const std::string text = line["text"];
            if (run.goals.empty() || run.goals.back() != text) run.goals.push_back(text);
        }
        if (line["kind"] == "objective") run.outcomes.push_back(line);
        if (line["kind"] == "setting" && line["key"] == "CheckPoint")
            run.checkPoints.push_back(line["type"] == "deleted" ? "deleted" : line["value"].get<std::string>());
    }
    return run;
}

class AutoplayLevel : public ::testing::TestWithParam<Mission> {};

TEST_P(AutoplayLevel, EndsCompleteAfterEveryGoalInOrder) {
    const Mission& mission = GetParam();
    const AutoplayRun run = autoplay(mission.level);
    EXPECT_EQ(run.program.status, 0) << run.program.err;
    EXPECT_EQ(run.goals, mission.goals);
    ASSERT_EQ(run.outcomes.size(), 1u) << run.program.err;
    EXPECT_EQ(run.outcomes[0]["result"], "complete");
}

INSTANTIATE_TEST_SUITE_P(
    Missions, AutoplayLevel,
    ::testing::Values(
        Mission{0, {"Meet Chief Ramos at the plaza", "Stop the two thugs", "Report back to the Chief"}},
        Mission{1, {"Fly to the rooftop beacon", "Defeat the rooftop gang", "Land at the police station"}},
        Mission{2, {"Put out the six fires on Main Street", "Carry the trapped citizens to safety", "Meet the firefighters"}},
        Mission{3, {"Break into the warehouse", "Take down the three gunmen", "Open the vault"}},
        Mission{4, {"Find the first bomb", "Find the second bomb", "Find the third bomb", "Find the last bomb",
                    "Defuse the last bomb"}},
        Mission{5, {"Stop the getaway cars", "Return to the overpass"}},
        Mission{6, {"Find the attack helicopter", "Put out the helicopter's engine fire", "Clear the gunmen below"}},
        Mission{7, {"Get in the car", "Drive to the hospital", "Ride the bike across the bridge", "Deliver the medicine"}},
        Mission{8, {"Talk to the game keeper", "Score 5 of 10 throws", "Collect your prize"}},
        Mission{9, {"Watch the skyline", "Defeat the first wave", "Defeat the second wave", "Stop the helicopter",
                    "Talk to the Chief"}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(AutoplayCountdown, TheWrongWireSetsTheBombOffAndFailsTheLevel) {
    const AutoplayRun run = autoplay(4, "--autoplay-wrong-wire");
    EXPECT_NE(run.program.status, 0);
    EXPECT_NE(run.program.err.find("failed at the goal \"Defuse the last bomb\""), std::string::npos) << run.program.err;
    ASSERT_EQ(run.outcomes.size(), 1u);
    EXPECT_EQ(run.outcomes[0]["result"], "failed");
}

TEST(AutoplayRestart, AHeroLostAmongTheGunmenComesBackAtTheDoorAndFinishesTheLevel) {
    const AutoplayRun run = autoplay(3, "--autoplay-die-at 1");
    EXPECT_EQ(run.program.status, 0) << run.program.err;
    ASSERT_EQ(run.outcomes.size(), 2u) << run.program.err;
    EXPECT_EQ(run.outcomes[0]["result"], "failed");
    EXPECT_EQ(run.outcomes[0]["reason"], "Take down the three gunmen");
    EXPECT_EQ(run.outcomes[1]["result"], "complete");
    // Restart stored the door's checkpoint and the reloaded level took it (once).
    EXPECT_EQ(run.checkPoints, (std::vector<std::string>{"3:0", "deleted"}));
    ASSERT_GE(run.goals.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(run.goals.end() - 2, run.goals.end()),
              (std::vector<std::string>{"Take down the three gunmen", "Open the vault"}));
}

}  // namespace
