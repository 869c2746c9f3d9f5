#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMode.h"

namespace app {

struct SettingPreset {
    enum class Kind { Int, Float, String } kind;
    std::string key;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Options {
    std::string scene;
    std::filesystem::path sceneFile;
    bool headless = false;
    std::optional<long long> frames;
    std::filesystem::path dataDir;
    std::filesystem::path traceFile;
    std::filesystem::path assetDir;
    std::vector<SettingPreset> presets;
    unsigned seed = 1;
    engine::AdMode adMode = engine::AdMode::Ready;
    std::optional<bool> online;  // empty: probe the network interfaces
};

// Exit statuses of the program.
inline constexpr int exitOk = 0;
inline constexpr int exitUsage = 2;  // unknown flag, malformed value, or a scene that does not load

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `status` (after --help, --version or an error)
    int status = exitOk;
};

ParseResult parseArguments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int run(const Options& options, std::ostream& err);
int main(int argc, char** argv);

}  // namespace app
