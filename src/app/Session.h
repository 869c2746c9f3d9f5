#pragma once
#include <iosfwd>
#include <memory>
#include <optional>

#include "app/App.h"
#include "platform/core/FrameTimeLog.h"
#include "platform/input/InputFeed.h"

namespace engine {
class Engine;
}

namespace app {

// What the program does around every frame, in the window or headless: before a frame, the replayed and
// scripted input due then; after it, the frame-time log and (with --trace) a state hash every 60 frames;
// at the end, the last hash, the recording's length and the frame-time report.
class Session {
public:
    // `replay` is the recording being played back (--replay), if any; it must outlive the session.
    Session(engine::Engine& engine, const Options& options, const engine::InputRecording* replay);
    ~Session();

    // Connects the feed the frames' input goes through: the recorder watches it and the replay plays into it.
    // Headless, the session also types the --input-script keys into it.
    // `controls` are the run's, written into a recording.
    void attach(engine::InputFeed& feed, bool typeScript, const ControlsConfig& controls);
    void beforeFrame();
    // `whole` is the frame's wall-clock time as the player saw it; `renderScale` the scale its 3D view was
    // drawn at, none headless.
    void afterFrame(double whole, std::optional<float> renderScale = std::nullopt);
    // False when the report or the recording cannot be finished (said on `err`).
    bool finish(std::ostream& err);

    static constexpr long long hashEvery = 60;

private:
    engine::Engine& engine_;
    const Options& options_;
    const engine::InputRecording* replay_;
    engine::InputRecording script_;
    std::unique_ptr<engine::InputReplay> replayPlayer_, scriptPlayer_;
    std::unique_ptr<engine::InputRecorder> recorder_;
    engine::FrameTimeLog frameTimes_;
};

// The first line of a recording: what the run needs to play the same again.
nlohmann::json recordedRun(const Options& options, const ControlsConfig& controls);
// Lays a recording's run over the options (scene, seed, network, ads, presets, controls); a run given
// --frames keeps them. Throws std::runtime_error for a run line it cannot use.
void applyRecordedRun(const nlohmann::json& run, Options& options);

}  // namespace app
