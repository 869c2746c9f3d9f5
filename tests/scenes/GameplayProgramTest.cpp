/*
 * Runs the program headless for 60 frames with level 2 stored, then reads its trace to check which
 * levels were switched on.
 */
#include <gtest/gtest.h>

#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

TEST(GameplayProgram, TraceShowsOnlyTheStoredLevelSwitchedOn) {
    TempDir dir;
    const auto trace = dir.path / "trace.jsonl";
    const ProgramResult r = runProgram("--headless --scene Gameplay --set-int Level=2 --frames 60 --data-dir " +
                                       dir.path.string() + " --trace " + trace.string());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> levelsOn;
    for (auto& line : readTrace(trace)) {
        if (line["kind"] != "active" || !line["active"].get<bool>()) continue;
        const std::string path = line["path"];
        // Seven is the length of "Levels/", so a later slash marks something inside a level:
        // "Levels/2 City Ablaze/Goals" is left out.
        if (path.rfind("Levels/", 0) == 0 && path.find('/', 7) == std::string::npos) levelsOn.push_back(path);
    }
    EXPECT_EQ(levelsOn, std::vector<std::string>{"Levels/2 City Ablaze"});
}

}  // namespace
