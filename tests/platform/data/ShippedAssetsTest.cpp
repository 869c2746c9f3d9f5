// Every scene and template shipped with the game loads without an unresolved name.
#include <gtest/gtest.h>

#include "platform/data/SceneLoader.h"
#include "support/GameEngine.h"

using namespace test;

namespace {

// The macro has to be defined by the build as a string holding the path of the asset folder.
const std::filesystem::path assets = SKYLINE_ASSET_DIR;

// Lists the .json files directly in the folder, without going into subfolders; a folder that does
// not exist gives an empty list. Directory order is unspecified, so sorting keeps the order of the
// runs and their reports stable.
std::vector<std::filesystem::path> filesIn(const char* folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(assets / folder))
        for (auto& f : std::filesystem::directory_iterator(assets / folder))
            if (f.path().extension() == ".json") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ShippedAssets, SceneListNamesExistingScenes) {
    const ProjectSettings project = ProjectSettings::load(assets / "project.json");
    ASSERT_FALSE(project.scenes.empty());
    for (auto& name : project.scenes)
        EXPECT_TRUE(std::filesystem::exists(assets / "scenes" / (name + ".json"))) << name;
}

TEST(ShippedAssets, EveryScene) {
    // Each file gets a fresh engine, so nothing carries over from one scene to the next, and a
    // failure is recorded without stopping the loop.
    for (auto& file : filesIn("scenes")) {
        GameEngine e;
        e.addRunSystems();
        try {
            e.scenes().loadFileNow(file);
            e.frames(2);
        } catch (const LoadError& err) {
            ADD_FAILURE() << err.what();
        }
        // Some problems are logged rather than thrown, so the log of the load and the two frames
        // must be free of errors too.
        for (auto& line : e.log().lines()) EXPECT_NE(line.level, LogLevel::Error) << file << ": " << line.text;
    }
}

TEST(ShippedAssets, EveryTemplate) {
    for (auto& file : filesIn("templates")) {
        GameEngine e;
        e.addRunSystems();
        try {
            // Templates are asked for by name, which is the file name without its extension.
            e.instantiate(*e.assets().get<Template>(file.stem().string()));
        } catch (const LoadError& err) {
            ADD_FAILURE() << err.what();
        }
    }
}

}  // namespace
