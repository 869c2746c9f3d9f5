/*
 * Turns a run's options into JSON and back, and surrounds each frame with input playback,
 * recording and measurement. attach comes first: it builds the players and the recorder around the
 * feed, and until then beforeFrame has nothing to play. beforeFrame and afterFrame then bracket a
 * frame, both numbering it by the engine's frame count, and finish closes the recording and writes
 * the report. recordedRun and applyRecordedRun are a pair, so a key changed in one needs the same
 * change in the other.
 */
#include "app/Session.h"

#include <ostream>
#include <stdexcept>

#include "app/Pilot.h"
#include "platform/core/Engine.h"
#include "platform/data/StateHash.h"

namespace app {

namespace {

// The names go into a recording and come back through engine::parseAdMode in applyRecordedRun, so
// they must be spellings it accepts. The return after the switch covers a value outside the three
// enumerators.
const char* adModeName(engine::AdMode mode) {
    switch (mode) {
        case engine::AdMode::Ready: return "ready";
        case engine::AdMode::None: return "none";
        case engine::AdMode::Failing: return "failing";
    }
    return "ready";
}

nlohmann::json presetsToJson(const std::vector<SettingPreset>& presets) {
    nlohmann::json list = nlohmann::json::array();
    // The name of the value's key carries its type: an Int preset with value 3 becomes {"key":
    // ..., "int": 3}, and presetFromJson picks the kind by looking for that name.
    for (const SettingPreset& p : presets) switch (p.kind) {
            case SettingPreset::Kind::Int: list.push_back({{"key", p.key}, {"int", p.intValue}}); break;
            case SettingPreset::Kind::Float: list.push_back({{"key", p.key}, {"float", p.floatValue}}); break;
            case SettingPreset::Kind::String: list.push_back({{"key", p.key}, {"string", p.stringValue}}); break;
        }
    return list;
}

SettingPreset presetFromJson(const nlohmann::json& j) {
    SettingPreset p;
    p.key = j.at("key").get<std::string>();
    if (j.contains("int")) {
        p.kind = SettingPreset::Kind::Int;
        p.intValue = j.at("int").get<int>();
    } else if (j.contains("float")) {
        p.kind = SettingPreset::Kind::Float;
        p.floatValue = j.at("float").get<float>();
    } else {
        // Neither number key is present, so this must be a string; at() throws if that is missing
        // too, and applyRecordedRun reports it.
        p.kind = SettingPreset::Kind::String;
        p.stringValue = j.at("string").get<std::string>();
    }
    return p;
}

// The --input-script keys as a recording, so they reach the feed the way a replay's do.
engine::InputRecording scriptAsRecording(const std::vector<engine::ScriptedKey>& script) {
    engine::InputRecording recording;
    for (const engine::ScriptedKey& k : script)
        recording.events.emplace_back(k.frame, engine::InputEvent{.kind = engine::InputEvent::Kind::Key, .key = k.key, .down = k.down});
    // Stable, so that keys of the same frame stay in script order: 5 down, 3 down, 5 up becomes 3
    // down, 5 down, 5 up. An unstable sort could put the release before the press.
    std::stable_sort(recording.events.begin(), recording.events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return recording;
}

}  // namespace

nlohmann::json recordedRun(const Options& options, const ControlsConfig& controls) {
    nlohmann::json run = {{"recording", 1},
                          {"seed", options.seed},
                          {"ads", adModeName(options.adMode)},
                          {"presets", presetsToJson(options.presets)},
                          {"controls", controlsToJson(controls)}};
    // Unset choices are left out instead of written empty; applyRecordedRun reads a missing key as
    // unset.
    if (!options.scene.empty()) run["scene"] = options.scene;
    if (!options.sceneFile.empty()) run["sceneFile"] = options.sceneFile.string();
    if (options.online) run["online"] = *options.online;
    return run;
}

void applyRecordedRun(const nlohmann::json& run, Options& options) {
    try {
        // A missing marker reads as 0 and is refused. This runtime_error passes the catch below
        // untouched, since that one takes JSON errors.
        if (run.value("recording", 0) != 1) throw std::runtime_error("not a recording of this game (no \"recording\": 1)");
        options.scene = run.value("scene", std::string());
        options.sceneFile = run.value("sceneFile", std::string());
        options.seed = run.at("seed").get<unsigned>();
        const auto mode = engine::parseAdMode(run.at("ads").get<std::string>());
        if (!mode) throw std::runtime_error("unknown ad mode");
        options.adMode = *mode;
        // A recording without the key clears an override the options already had, so the replay
        // runs as the recorded run did.
        options.online = run.contains("online") ? std::optional<bool>(run.at("online").get<bool>()) : std::nullopt;
        // The recorded presets replace the earlier ones; without the clear they would be appended
        // to them.
        options.presets.clear();
        for (const auto& p : run.at("presets")) options.presets.push_back(presetFromJson(p));
        options.controls = run.at("controls");
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the recording's first line: ") + e.what());
    }
}

// The options are held by reference and must outlive the session. The script is converted here
// into a member declared before the players, so it is destroyed after them.
Session::Session(engine::Engine& engine, const Options& options, const engine::InputRecording* replay)
    : engine_(engine), options_(options), replay_(replay), script_(scriptAsRecording(options.inputScript)) {}

Session::~Session() = default;

void Session::attach(engine::InputFeed& feed, bool typeScript, const ControlsConfig& controls) {
    if (Pilot* pilot = engine_.system<Pilot>()) pilot->useFeed(feed);
    if (replay_) replayPlayer_ = std::make_unique<engine::InputReplay>(*replay_, feed);
    if (typeScript && !script_.events.empty()) scriptPlayer_ = std::make_unique<engine::InputReplay>(script_, feed);
    if (options_.recordFile.empty()) return;
    recorder_ = std::make_unique<engine::InputRecorder>(options_.recordFile, recordedRun(options_, controls));
    // The recorder must exist before the observer that dereferences it. Events are stamped with
    // the coming frame, the number beforeFrame uses: with 41 frames done, a key is stored under 42
    // and played back ahead of frame 42.
    feed.setObserver([this](const engine::InputEvent& e) { recorder_->record(engine_.time().frameCount + 1, e); });
}

void Session::beforeFrame() {
    const long long frame = engine_.time().frameCount + 1;
    if (replayPlayer_) replayPlayer_->beforeFrame(frame);
    if (scriptPlayer_) scriptPlayer_->beforeFrame(frame);
}

void Session::afterFrame(double whole, std::optional<float> renderScale) {
    if (!options_.perfReport.empty()) frameTimes_.add(engine_.lastFrameTimes(), whole, renderScale);
    // By now the count includes the frame just run, so hashes fall after frames 60, 120, 180 and
    // so on.
    if (engine_.tracing() && engine_.time().frameCount % hashEvery == 0)
        engine_.trace("state", {{"hash", engine::stateHashText(engine_)}});
}

bool Session::finish(std::ostream& err) {
    bool ok = true;
    if (engine_.tracing()) engine_.trace("state", {{"hash", engine::stateHashText(engine_)}, {"final", true}});
    // A failure to write becomes a message and a false result instead of an exception leaving the
    // session. If the recording fails, the report after it is skipped.
    try {
        if (recorder_) recorder_->finish(engine_.time().frameCount);
        if (!options_.perfReport.empty()) frameTimes_.write(options_.perfReport);
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "\n";
        ok = false;
    }
    return ok;
}

}  // namespace app
