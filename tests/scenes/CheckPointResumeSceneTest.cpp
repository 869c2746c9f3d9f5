// Every checkpoint of the shipped missions that lies past a level's first goal, resumed as the failed panel's
// Restart resumes it: the scene comes back with the hero on the checkpoint, the checkpoint's goal on screen and
// what the goals before it changed still changed; no earlier goal comes on in between, and the level's opening
// shot is not played again.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "camera/CameraFocus.h"
#include "core/LevelManager.h"
#include "levels/GoalManager.h"
#include "platform/core/Trace.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;
using namespace game;

namespace {

// Resumes a level at a stored checkpoint and compares the scene with one table row. The row
// supplies both the preferences written before the load and everything expected after it: the
// hero's place, the goal text, and which objects are on or off. A trace opened before the load
// records each goal shown on the way, which the final state alone could not reveal. The last step
// runs past the moment an opening shot would begin and checks that none is playing.
struct Resume {
    int level;
    // Not the number in the object's name: level 5 has index 0 for "Checkpoint1", and level 8 has
    // index 1 for "Checkpoint2".
    int checkpoint;  // among the level's resumable checkpoints, in file order
    const char* levelObject;
    const char* checkpointObject;
    const char* goal;
    std::vector<std::pair<const char*, bool>> state;  // objects of the level and whether they are active
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the row when a case
// fails, so it has to stay in the same namespace as Resume.
void PrintTo(const Resume& r, std::ostream* os) { *os << r.levelObject << ", " << r.checkpointObject; }

class CheckPointResumeScene : public ::testing::TestWithParam<Resume> {};

TEST_P(CheckPointResumeScene, TheLevelComesBackAtTheCheckPointWithTheEarlierGoalsDone) {
    const Resume& r = GetParam();
    GameEngine e;
    e.addRunSystems();
    const std::filesystem::path trace = e.dir.path / "trace.jsonl";
    // Set before the scene loads, because a goal that came on during the load and was replaced at
    // once would otherwise go unrecorded.
    e.setTrace(std::make_unique<engine::Trace>(trace));
    e.prefs().setInt("Level", r.level);
    // The stored form is "level:index", so the second row of level 2 writes "2:1". The level
    // number must match the "Level" preference set just above.
    e.prefs().setString(LevelManager::checkPointKey, std::to_string(r.level) + ":" + std::to_string(r.checkpoint));
    e.scenes().loadNow("Gameplay");
    e.frames(2);

    const std::string level = std::string("Levels/") + r.levelObject + "/";
    const SceneObject& checkpoint = e.at(level + "Checkpoints/" + r.checkpointObject);
    EXPECT_TRUE(checkpoint.activeInHierarchy());
    const Transform& hero = e.at("Hero").transform();
    EXPECT_LT(glm::distance(hero.position(), checkpoint.transform().position()), 0.5f);
    // A dot product above 0.99 allows the hero to face at most about 8 degrees away from the
    // checkpoint's own direction.
    EXPECT_GT(glm::dot(hero.forward(), checkpoint.transform().forward()), 0.99f);
    EXPECT_EQ(GoalManager::Instance->goalInfo->text, r.goal);
    // Paths are relative to the level object. The active state includes parents, so "Wave 2/Thug"
    // being on also proves that "Wave 2" is.
    for (const auto& [path, active] : r.state) EXPECT_EQ(e.at(level + path).activeInHierarchy(), active) << path;
    std::vector<std::string> goalsShown;
    for (const auto& line : readTrace(trace))
        if (line["kind"] == "goal") goalsShown.push_back(line["text"]);
    // The whole list is compared, so an earlier goal that flashed up first fails the test even
    // though the text on screen is right by now, and so does the right goal shown twice.
    EXPECT_EQ(goalsShown, std::vector<std::string>{r.goal});

    // Ten frames beyond the focus delay at 60 frames a second; checked any sooner, a shot that was
    // still waiting to start would pass as not played.
    e.frames(static_cast<int>(CameraFocus::autoFocusDelay * 60) + 10);
    std::vector<CameraFocus*> shots;
    // The slash is cut off to name the level object itself, and only shots beneath that object are
    // gathered.
    e.at(level.substr(0, level.size() - 1)).getComponentsInChildren<CameraFocus>(shots, true);
    for (const CameraFocus* shot : shots) EXPECT_FALSE(shot->focusing()) << shot->object().path();
}

// The rows of one level build on each other: in level 9 the cutscene is off at index 0, the first
// wave joins it at index 1 and the second at index 2. A new row needs its own pair of level and
// index, since the test's name is made from them.
INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, CheckPointResumeScene,
    ::testing::Values(
        Resume{1, 0, "1 Take to the Sky", "Checkpoint1", "Defeat the rooftop gang", {{"Rooftop/Gang/Thug 1", true}}},
        Resume{2, 0, "2 City Ablaze", "Checkpoint0", "Carry the trapped citizens to safety",
               {{"Fires", false}, {"Rescue/Citizen 1 Zone", true}}},
        Resume{2, 1, "2 City Ablaze", "Checkpoint1", "Meet the firefighters",
               {{"Fires", false}, {"Rescue/Citizen 1", false}, {"Firefighters/Meeting Zone", true}}},
        Resume{3, 0, "3 Armed and Dangerous", "Checkpoint0", "Take down the three gunmen",
               {{"Gunmen", true}, {"Warehouse/Door Zone", false}}},
        Resume{3, 1, "3 Armed and Dangerous", "Checkpoint1", "Open the vault",
               {{"Gunmen", false}, {"Warehouse/Vault Zone", true}}},
        Resume{5, 0, "5 Highway Chase", "Checkpoint1", "Return to the overpass",
               {{"Cars", false}, {"Checkpoints/Checkpoint0", false}}},
        Resume{6, 0, "6 Air Raid", "Checkpoint1", "Clear the gunmen below",
               {{"Sky/Helicopter", false}, {"Gunmen/Gunman 1", true}, {"Checkpoints/Checkpoint0", false}}},
        Resume{7, 0, "7 Rescue Run", "Checkpoint1", "Ride the bike across the bridge",
               {{"Parking/Car Zone", false}, {"Parking/Bike Zone", true}, {"Checkpoints/Checkpoint0", false}}},
        Resume{8, 0, "8 Carnival Challenge", "Checkpoint1", "Score 5 of 10 throws",
               {{"Range", true}, {"Story/Talk Zone", false}}},
        Resume{8, 1, "8 Carnival Challenge", "Checkpoint2", "Collect your prize",
               {{"Range", false}, {"Prize/Prize Zone", true}}},
        Resume{9, 0, "9 Final Showdown", "Checkpoint0", "Defeat the first wave",
               {{"Cutscene", false}, {"Wave 1/Thug 1", true}}},
        Resume{9, 1, "9 Final Showdown", "Checkpoint1", "Defeat the second wave",
               {{"Cutscene", false}, {"Wave 1", false}, {"Wave 2/Thug", true}}},
        Resume{9, 2, "9 Final Showdown", "Checkpoint2", "Stop the helicopter",
               {{"Cutscene", false}, {"Wave 1", false}, {"Wave 2", false}, {"Sky/Helicopter", true}}}),
    [](const auto& info) {
        // Gives names such as "Level9CheckPoint2". GoogleTest requires these to be unique and free
        // of spaces, which rules out using the level object's name.
        return "Level" + std::to_string(info.param.level) + "CheckPoint" + std::to_string(info.param.checkpoint);
    });

}  // namespace
