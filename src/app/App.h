#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Controls.h"
#include "platform/ads/AdMode.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/render/FrameLoop.h"
namespace engine {
class Engine;
}

namespace app {
class Session;
}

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
    // Display choices for this run only; the ones not given come from the desktop configuration file.
    std::optional<bool> fullscreen;
    std::optional<std::pair<int, int>> resolution;
    std::optional<bool> vsync;
    std::optional<engine::ShadowQuality> shadows;
    std::optional<int> renderScale;  // a percentage, or engine::autoRenderScale
    std::optional<bool> screenShake;
    std::filesystem::path screenshot;  // saved after frame `screenshotFrame`, which ends the run
    long long screenshotFrame = 1;
    std::vector<engine::ScheduledScreenshot> screenshotsAt;  // --screenshot-at: the last one ends the run
    std::vector<engine::ScriptedKey> inputScript;             // keys typed by the program itself
    std::vector<std::string> tracedObjects;                   // positions traced with each screenshot
    std::filesystem::path recordFile;  // --record-input: every input event with its frame
    std::filesystem::path replayFile;  // --replay: a recording played back in place of the devices
    std::filesystem::path perfReport;  // --perf-report: the frame-time summary written at the end
    // Controls for this run only, as a "controls" object of the configuration file laid over the file's.
    nlohmann::json controls = nlohmann::json::object();
    bool autoplayWrongWire = false;  // --autoplay-wrong-wire: the pilot cuts a wrong wire of the bomb
    int autoplayDieAtGoal = -1;      // --autoplay-die-at: the pilot lets the level fail at this goal, then restarts
    std::optional<int> autoplayLevel;  // --autoplay-level: the pilot plays this level of Gameplay, then the run ends
    bool autoplayGame = false;         // --autoplay: the pilot plays the whole game from launch, then the run ends
};

// Exit statuses of the program.
inline constexpr int exitOk = 0;
inline constexpr int exitUsage = 2;  // unknown flag, malformed value, a scene that does not load, or a data
                                    // directory in use by another copy
inline constexpr int exitAutoplayFailed = 3;  // the autoplay pilot did not finish its level

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `status` (after --help, --version or an error)
    int status = exitOk;
};

ParseResult parseArguments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The controls of this run: the configuration file's with the command line's laid over them.
ControlsConfig runningControls(const ControlsConfig& fromFile, const Options& options);

// Opens the window over the loaded engine and runs it; the program supplies it, as it links the renderer.
using WindowedRun = std::function<int(engine::Engine&, const Options&, Session&, std::ostream& err)>;
int run(const Options& options, std::ostream& err, const WindowedRun& windowed = {});
int main(int argc, char** argv, const WindowedRun& windowed = {});

}  // namespace app
