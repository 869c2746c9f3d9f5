// The whole game played by the autoplay pilot from launch on a fresh data directory, as a new player meets
// it: the consent, the splash, the main menu and the level selection, then the levels in order, each taken
// by "Next" on the complete panel. Every level the pilot finishes is complete in turn; the first one it
// cannot finish ends the run with a failure that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings/StoredSettings.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

constexpr int levelCount = 10;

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

    int completed = 0;
    while (completed < static_cast<int>(outcomes.size()) && outcomes[completed]["result"] == "complete") {
        EXPECT_EQ(outcomes[completed]["level"], completed);
        ++completed;
    }
    if (completed == levelCount) {
        EXPECT_EQ(program.status, 0) << program.err;
    } else {
        EXPECT_EQ(program.status, 3);
        EXPECT_NE(program.err.find("level " + std::to_string(completed) + " "), std::string::npos) << program.err;
        EXPECT_LE(outcomes.size(), static_cast<std::size_t>(completed + 1));
    }

    // Each "Next" stores the level it goes on to and unlocks it; each complete panel's doubled reward pays.
    auto stored = engine::StoredSettings::open(dir.path / engine::StoredSettings::fileName);
    EXPECT_EQ(stored->getInt("Level"), std::min(completed, levelCount - 1));
    for (int level = 1; level < levelCount; ++level)
        EXPECT_EQ(stored->getInt("UnlockLevel" + std::to_string(level)), level <= completed ? 1 : 0) << level;
    if (completed > 0) {
        EXPECT_GT(stored->getInt("Cash"), 0);
    }
}

}  // namespace
