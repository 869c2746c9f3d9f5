// A recorded Sandbox run plays back the same: the state hashes of the recording run and of each replay
// agree line for line, and a run with other input hashes otherwise. A level the pilot played replays the
// same without the pilot.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// The frames and hashes of a trace's state lines.
std::vector<std::pair<long long, std::string>> stateHashes(const std::filesystem::path& trace) {
    std::vector<std::pair<long long, std::string>> hashes;
    for (auto& line : readTrace(trace))
        if (line["kind"] == "state") hashes.emplace_back(line["frame"].get<long long>(), line["hash"].get<std::string>());
    return hashes;
}

// Runs the program headless with its own data directory and trace under `dir`: the state hashes it traced.
std::vector<std::pair<long long, std::string>> runTraced(const TempDir& dir, const std::string& name,
                                                         const std::string& args) {
    const auto trace = dir.path / (name + ".jsonl");
    const ProgramResult r = runProgram("--headless --data-dir " + (dir.path / name).string() + " --trace " +
                                       trace.string() + " " + args);
    EXPECT_EQ(r.status, 0) << name << "\n" << r.err;
    return stateHashes(trace);
}

// Walks forward, turns with the look keys, sprints, jumps and punches.
const char* script = "20:W:down 60:LeftShift:down 90:Space:down 92:Space:up 120:D:down 150:Home:down 152:Home:up "
                     "180:D:up 200:LeftShift:up 240:F:down 242:F:up 300:W:up";

TEST(Replay, PlaysARecordedSandboxRunBackToTheSameStateHashes) {
    TempDir dir;
    const auto recording = dir.path / "run.jsonl";
    const auto recorded = runTraced(dir, "record", "--scene Sandbox --frames 360 --input-script \"" +
                                                       std::string(script) + "\" --record-input " + recording.string());
    ASSERT_EQ(recorded.size(), 360 / 60 + 1) << "every 60 frames and at the end";
    EXPECT_EQ(recorded.back().first, 360);
    EXPECT_EQ(runTraced(dir, "replay1", "--replay " + recording.string()), recorded);
    EXPECT_EQ(runTraced(dir, "replay2", "--replay " + recording.string()), recorded);

    const auto idle = runTraced(dir, "idle", "--scene Sandbox --frames 360");
    ASSERT_EQ(idle.size(), recorded.size());
    EXPECT_NE(idle.back(), recorded.back()) << "the hash sees the hero walk";
}

// The pilot presses through the same feed as a player, so its run is recorded; the presses it makes as the
// level ends (seen by no frame) are left out, so the recording reads back.
TEST(Replay, PlaysThePilotsRecordedLevelBackWithoutThePilot) {
    TempDir dir;
    const auto recording = dir.path / "run.jsonl";
    const auto recorded = runTraced(dir, "pilot", "--scene-file " + (dataDir() / "scenes/PilotGoons.json").string() +
                                                      " --autoplay-level 0 --record-input " + recording.string());
    ASSERT_GE(recorded.size(), 2u);
    std::ifstream file(recording);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find("\"type\":\"stick\""), std::string::npos) << "the pilot's stick is recorded";
    EXPECT_EQ(runTraced(dir, "replay", "--replay " + recording.string()), recorded);
}

}  // namespace
