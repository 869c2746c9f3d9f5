// The whole game played by the autoplay pilot from launch on a fresh data directory, as a new player meets
// it: the consent, the splash, the main menu and the level selection, then the ten levels in order, each
// taken by "Next" on the complete panel, and the run ends with success on the last one's panel. A level the
// pilot cannot finish fails the run with a message that names the level and the goal it was stuck on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings/StoredSettings.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

constexpr int levelCount = 10;
constexpr int rewardCash = 100;  // what one rewarded video pays (AddsMain in the Gameplay scene)

TEST(AutoplayGame, GoesThroughTheFrontDoorAndPlaysTheLevelsInOrder) {
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    const ProgramResult program = runProgram("--headless --autoplay --online yes --data-dir " + dir.path.string() +
                                             " --trace " + trace.string());
    std::vector<std::string> scenes;
    std::vector<nlohmann::json> outcomes;
    bool consentStored = false;
    for (const auto& line : readTrace(trace)) {
        if (line["kind"] == "scene_load" && (scenes.empty() || scenes.back() != line["scene"]))
            scenes.push_back(line["scene"]);
        if (line["kind"] == "objective") outcomes.push_back(line);
        if (line["kind"] == "setting" && line["key"] == "UserConsent" && line["value"] == "1") consentStored = true;
    }
    EXPECT_TRUE(consentStored);
    const std::vector<std::string> frontDoor{"Start", "splash", "MainMenu", "LevelSelection", "Gameplay"};
    ASSERT_GE(scenes.size(), frontDoor.size()) << program.err;
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 5), frontDoor);

    // The first level the pilot could not finish is in the program's message, with its goal.
    ASSERT_EQ(program.status, 0) << program.err;
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(levelCount)) << program.err;
    for (int level = 0; level < levelCount; ++level) {
        EXPECT_EQ(outcomes[level]["level"], level);
        EXPECT_EQ(outcomes[level]["result"], "complete") << "level " << level << " at " << outcomes[level]["reason"];
    }

    // Each "Next" stores the level it goes on to and unlocks it; each of those nine panels' doubled reward
    // pays twice the reward of one video. The last level's panel ends the run.
    auto stored = engine::StoredSettings::open(dir.path / engine::StoredSettings::fileName);
    EXPECT_EQ(stored->getInt("Level"), levelCount - 1);
    for (int level = 1; level < levelCount; ++level)
        EXPECT_EQ(stored->getInt("UnlockLevel" + std::to_string(level)), 1) << level;
    EXPECT_EQ(stored->getInt("Cash"), (levelCount - 1) * 2 * rewardCash);
}

}  // namespace
