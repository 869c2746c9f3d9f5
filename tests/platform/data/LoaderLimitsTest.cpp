// Bad files that must come back as clear load errors rather than a crash: nesting, template cycles,
// template fan-out, and JSON that does not parse, with where it went wrong.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/data/SceneLoader.h"
#include "support/GameEngine.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Wraps a single Leaf in the given number of objects named N, each the only child of the one
// before. The closing text is the same at every level, so it can be gathered in the same loop as
// the opening text.
std::string nested(int levels) {
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
}

// The object path of the N at the given depth, counted from 1: pathOf(3) is "N/N/N".
std::string pathOf(int levels) {
    std::string path = "N";
    for (int i = 1; i < levels; ++i) path += "/N";
    return path;
}

struct LimitCase {
    const char* name;
    std::string document;
    std::string file;  // where the problem is, below the test data folder ("test.json" for the document)
    std::string object;
    // A part of the expected message, not the whole of it.
    const char* message;
};

// GoogleTest finds this by argument type and prints the case name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LoaderLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LoaderLimits, AreLoadErrorsNamingFileObjectAndTemplates) {
    const LimitCase& c = GetParam();
    TestEngine e;
    auto scene = std::make_unique<Scene>(e, "test");
    try {
        SceneLoader(e).buildScene(json::parse(c.document), "test.json", *scene);
        FAIL() << "loaded";
    } catch (const LoadError& err) {
        ASSERT_FALSE(err.issues().empty());
        const LoadIssue& i = err.issues().front();
        EXPECT_EQ(i.file, c.file == "test.json" ? c.file : (dataDir() / c.file).string());
        EXPECT_EQ(i.object, c.object);
        EXPECT_NE(i.message.find(c.message), std::string::npos) << i.message;
    }
}

// For nesting, 70 levels are built and the 65th is the first past the limit of 64, so its path is
// reported. For cycles, the file is the one holding the use that closes the loop: Ping uses Pong,
// and Pong.json names Ping again. For fan-out, each copy of FanB accounts for 11,111 objects; nine
// of them and A itself make exactly 100,000.
const LimitCase limitCases[] = {
    {"ChildrenNestTooDeep", nested(70), "test.json", pathOf(65), "objects nest deeper than 64 levels"},
    {"TemplateUsesItselfInItsChildren", R"({"objects": [{"template": "SelfUse", "name": "A"}]})",
     "templates/SelfUse.json", "A/Again", "template 'SelfUse' uses itself: SelfUse -> SelfUse"},
    {"TemplatesUseEachOther", R"({"objects": [{"template": "Ping", "name": "A"}]})", "templates/Pong.json",
     "A/ToPong/ToPing", "template 'Ping' uses itself: Ping -> Pong -> Ping"},
    // Nine copies of FanB make 99,999 objects under A, so the tenth is one too many.
    {"TemplatesFanOutTooFar", R"({"objects": [{"template": "FanA", "name": "A"}]})", "templates/FanA.json", "A/C9",
     "one load makes more than 100000 objects (inside templates FanA)"},
};

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// within the table.
INSTANTIATE_TEST_SUITE_P(Table, LoaderLimits, ::testing::ValuesIn(limitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderLimits, ATemplateCopiedAtRunTimeIsHeldToTheSameBounds) {
    TestEngine e;
    // Fetching the template succeeds even though it is part of a cycle; the cycle only comes to
    // light when a copy is built.
    const auto templ = e.assets().get<Template>("Ping");
    EXPECT_THROW(e.instantiate(*templ), LoadError);
    EXPECT_EQ(e.find("Ping"), nullptr) << "nothing of the failed copy is left";
}

struct JsonCase {
    const char* name;
    std::string text;
    const char* where;
    const char* message;
};

TEST(JsonErrors, NameTheLineAndColumn) {
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 7000; ++i) deep += R"({"name": "N", "children": [)";
    // Columns count from 1. In SyntaxError the second comma is the 16th character of its line.
    // CutShort has 13 characters, so the error points at column 14, one past the end. In the deep
    // text the opening is 13 characters and 2 levels, and each repeat adds 27 characters and 2
    // levels: after 127 repeats that is 256 levels and 3442 characters, so the brace at column
    // 3443 opens level 257.
    const JsonCase cases[] = {
        {"NumberOverflow", "{\"objects\": [\n  {\"name\": \"A\", \"layer\": 1e999}\n]}", "line 2, column", "number overflow parsing '1e999'"},
        {"SyntaxError", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2, column 16", "syntax error"},
        {"CutShort", "{\"objects\": [", "line 1, column 14", "unexpected end of input"},
        {"NestedThousandsDeep", deep, "line 1, column 3443", "nest deeper than 256 levels"},
    };
    for (const JsonCase& c : cases) {
        try {
            parseJson(c.text, "scene.json");
            ADD_FAILURE() << c.name << " parsed";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // A result of 0 from rfind with start 0 means that the text begins with the file name.
            EXPECT_EQ(what.rfind("scene.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.where), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
}

TEST(JsonErrors, NameADirectoryOrAMissingFileAsSuch) {
    TempDir dir;
    const std::pair<std::filesystem::path, const char*> cases[] = {
        {dir.path, "is a directory, not a file"},
        {dir.path / "missing.json", "cannot open the file (No such file or directory)"},
    };
    for (const auto& [file, message] : cases) {
        try {
            SceneLoader::readFile(file);
            ADD_FAILURE() << file << " was read";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.issues().front().file, file.string());
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
