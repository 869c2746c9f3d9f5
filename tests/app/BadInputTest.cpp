// What the program says, and with which exit status, for each kind of bad input it can meet at start.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/settings/DataDirectoryLock.h"
#include "support/GameEngine.h"
#include "support/Program.h"

using namespace test;

namespace {

// Starts the program with one bad input at a time and checks how it refuses to run. A scene or
// recording is written to a temporary folder, its path goes onto the command line, and the
// program's exit status and error text are compared with what is expected. The second test makes
// the data directory itself the problem by holding its lock while the program starts.
TEST(BadInput, EachGetsStatusTwoAndAMessageSayingWhere) {
    TempDir dir;
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir.path / name) << text;
        return (dir.path / name).string();
    };
    // The text opens two levels here and two more in each repeat, and closes none of them. After
    // this 13-character start and 127 repeats of 27 characters the depth is 2 + 254 = 256, so the
    // next brace, at column 13 + 3429 + 1 = 3443, is the first one too deep.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 7000; ++i) deep += R"({"name": "N", "children": [)";
    const auto data = (dir.path / "data").string();
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--scene-file " + write("overflow.json", "{\"objects\": [\n{\"name\": \"A\", \"layer\": 1e999}]}"),
         "overflow.json: line 2, column 24: invalid JSON: number overflow parsing '1e999'"},
        {"--scene-file " + write("syntax.json", "{\"objects\": [}"), "syntax.json: line 1, column 14: invalid JSON: syntax error"},
        {"--scene-file " + write("deep.json", deep), "deep.json: line 1, column 3443: arrays and objects nest deeper than 256"},
        {"--scene-file " + dir.path.string(), dir.path.string() + ": is a directory, not a file"},
        {"--scene-file " + (dir.path / "none.json").string(), "none.json: cannot open the file (No such file or directory)"},
        {"--replay " + write("cut.jsonl", "{\"recording\": 1}\n{\"frame\": 3, \"type\": \"key\", \"key\": \"Spcae\", \"down\": true}\n"),
         "cut.jsonl: line 2: 'Spcae' is not a key name"},
        {"--replay " + write("old.jsonl", "{\"recording\": 7}\n{\"frames\": 10}\n"), "not a recording of this game"},
        {"--frames 1 --record-input " + dir.path.string(), "cannot write the recording"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = runProgram("--headless --frames 1 --data-dir " + data + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

TEST(BadInput, ASecondCopyOnTheSameDataDirectoryStopsAtStartInOneLine) {
    TempDir dir;
    // The lock has to stay held until the program has ended, so the result is kept in a variable
    // that lives to the end of the test.
    const auto held = engine::DataDirectoryLock::acquire(dir.path);  // as a running copy holds it
    ASSERT_TRUE(held);
    const ProgramResult r = runProgram("--headless --frames 1 --scene-file " + (dataDir() / "scenes" / "Program.json").string() +
                                       " --data-dir " + dir.path.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "skyline: another copy of the game is using the data directory " + dir.path.string() +
                         " (close it, or start this one with --data-dir DIR)\n");
}

}  // namespace
