/*
 * Turns the command line into Options and runs the game from them. parseArguments checks the flags
 * and gives back either options or an exit status. run then lays a replay over the options, builds
 * the engine, locks the data directory, opens the settings, stores the presets, adds the systems
 * and loads the first scene, and only then hands the frames to the window's function or to its own
 * headless loop. That order matters: the ad key is read from the stored settings, and so is the
 * level of the Gameplay scene.
 */
#include "app/App.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

#include "GameTypes.h"
#include "app/DesktopConfig.h"
#include "app/Pilot.h"
#include "app/Session.h"
#include "app/Systems.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/SceneLoader.h"
#include "platform/device/Device.h"
#include "platform/navigation/NavMesh.h"
#include "platform/settings/DataDirectoryLock.h"
#include "platform/settings/StoredSettings.h"

namespace app {

namespace {

// Printed whole by --help. The flags, defaults and ranges in it are plain text that nothing ties
// to the parser, so a change in parseArguments needs the same change here.
constexpr const char* usage = R"(Usage: skyline [options]

  --help                 show this help and exit
  --version              show the version and exit
  --scene NAME           start in the scene NAME of the scene list (default: the first)
  --scene-file PATH      start in the scene stored in PATH
  --headless             run without a window
  --frames N             run N frames of 1/60 s each, then exit
  --data-dir DIR         keep the stored settings in DIR
                         (default: $XDG_DATA_HOME/skyline-guardian)
  --set-int KEY=N        store the integer N under KEY before the first scene loads
  --set-float KEY=X      store the number X under KEY before the first scene loads
  --set-string KEY=S     store the text S under KEY before the first scene loads
  --trace FILE           write one JSON line per event to FILE
  --seed N               seed of the random source (default 1)
  --ads MODE             ads are ready, none or failing (default ready); the ad network starts
                         with the build's application key (adAppKey in assets/project.json) or
                         the one stored under AdAppKey (--set-string AdAppKey=KEY), which wins
  --online yes|no        report the internet as reachable or not (default: probe the network)
  --input-script EVENTS  type keys from the program itself, through the same path as the keyboard:
                         EVENTS such as "30:W:down 90:LeftShift:down 150:W:up" press or let go of a key
                         just before that frame (key names as for --bind); may be repeated. In the window
                         every frame then lasts 1/60 s, so the run plays the same each time
  --record-input FILE    write every input event with its frame to FILE, to play the run again
  --replay FILE          play a recorded run again: its scene, seed, settings presets, controls and input
                         (the devices are not listened to), to its last frame unless --frames says
                         otherwise. With --trace, both write a state hash every 60 frames and at the end
  --perf-report FILE     write the frame times at the end (update, physics, animation, render and the
                         whole frame: median, 99th percentile, worst and mean, in ms)

Display (for this run; the defaults come from $XDG_CONFIG_HOME/skyline-guardian/config.json):
  --windowed             play in a window
  --fullscreen           play on the whole screen
  --resolution WxH       window size in pixels, such as 1280x720
  --vsync on|off         wait for the display between frames
  --shadows high|low|off the characters' and vehicles' shadows: their shapes, round blobs, or none
  --render-scale auto|50..100  draw the 3D view at this per cent of the window's width and height and
                         scale it up (menus and the HUD stay sharp); 100 is the default; auto lowers it while
                         frames take longer than 1/60 s and raises it again, but holds 100 in a scripted
                         or replayed run and when screenshots are taken
  --screen-shake on|off  shake the camera on big hits and explosions
  --screenshot PATH      save frame N (--screenshot-frame, default 1) as a PNG to PATH and exit
  --screenshot-frame N
  --screenshot-at N:PATH save frame N as a PNG to PATH; may be repeated, and the last one ends the run
  --trace-object PATH    with --trace, each screenshot's line holds the world position of the object at
                         PATH ("Hero"); may be repeated

Controls (for this run; the defaults come from the same file, and the window's F1 menu changes and saves them):
  --bind ACTION=KEYS     keys or mouse buttons for an action, such as --bind jump=J or
                         --bind moveForward=W,UpArrow (nothing after = unbinds)
  --bind-pad ACTION=BUTTONS  pad buttons for an action, such as --bind-pad jump=South;
                         --bind-pad moveStick=Right moves with the right stick
  --camera-sensitivity X how fast the view turns, 0.1 to 10 (default 1)
  --invert-x on|off      turn the view the other way left and right
  --invert-y on|off      turn the view the other way up and down
Autoplay (the game plays itself through a virtual gamepad):
  --autoplay             play the whole game from launch: the consent, the menus, then every level from
                         the first, each taken by "Next"; the run ends after the last. Exit status 3 and
                         the level and goal it was stuck on when a level fails or takes over 10 minutes
                         of game time (with a fresh --data-dir it starts as a new player)
  --autoplay-level N     play level N (0 to 9) of Gameplay; exit status 3 and the goal it was stuck on
                         when the level fails or takes over 10 minutes of game time
  --autoplay-wrong-wire  the pilot cuts a wire other than the one the bomb's timer names
  --autoplay-die-at N    from the level's goal N (counted from 0) on the pilot stands still until the level
                         fails, then presses Restart and plays on from the checkpoint it comes back at
Actions: jump, punch, aim, beam, fire, fly, sprint, pause, use, moveForward, moveBack, moveLeft, moveRight,
lookLeft, lookRight, lookUp, lookDown, climb, descend.
In the window, F1 opens the controls menu, F3 shows the frame rate and time and F12 saves a screenshot to
the data directory.
)";

// The game time of one headless frame, however long the frame really took, so a given number of
// frames covers the same game time on a fast and a slow machine.
constexpr float headlessFrame = 1.0f / 60.0f;

// Accepts the text only when the whole of it is a number that fits T: "12" passes, while "12x", "
// 12", "+12" and an empty text do not. std::from_chars ignores the locale, so the decimal sign is
// always a point. After a false result `out` may still have changed: "12x" leaves 12 in it.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Splits at the first "=", so the value may hold more of them: "K=a=b" stores "a=b" under K. An
// empty key is refused. An empty value is a valid text but not a valid number. Errors are written
// to `err` here, so the caller only has to pass on the status.
bool parsePreset(const std::string& flag, const std::string& value, SettingPreset& preset, std::ostream& err) {
    const auto eq = value.find('=');
    if (eq == std::string::npos || eq == 0) {
        err << "skyline: " << flag << " needs KEY=VALUE, got '" << value << "'\n";
        return false;
    }
    preset.key = value.substr(0, eq);
    const std::string text = value.substr(eq + 1);
    bool ok = true;
    if (flag == "--set-int") {
        preset.kind = SettingPreset::Kind::Int;
        ok = parseNumber(text, preset.intValue);
    } else if (flag == "--set-float") {
        preset.kind = SettingPreset::Kind::Float;
        // std::from_chars also reads "inf" and "nan" as floats; those are refused here, before
        // they can be stored.
        ok = parseNumber(text, preset.floatValue) && std::isfinite(preset.floatValue);
    } else {
        preset.kind = SettingPreset::Kind::String;
        preset.stringValue = text;
    }
    if (!ok) err << "skyline: " << flag << " " << preset.key << ": '" << text << "' is not a valid value\n";
    return ok;
}

// "W,UpArrow" gives two names and an empty text gives none, which is how "--bind jump=" unbinds an
// action. A comma at the end adds nothing, but two in a row leave an empty name between them.
std::vector<std::string> splitNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t start = 0; start < text.size();) {
        // When no comma is left, find returns npos and min brings it down to the end of the text,
        // so the last name is taken and the loop ends.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        names.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Lays one control flag over the run's controls; false, with `error` set, when its value is bad.
bool addControlFlag(const std::string& flag, const std::string& value, nlohmann::json& controls, std::string& error) {
    // The flag becomes a small JSON object with the same keys that readControls takes, so one
    // reader checks both its names and its ranges.
    nlohmann::json patch = nlohmann::json::object();
    if (flag == "--bind" || flag == "--bind-pad") {
        const auto eq = value.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = flag + " needs ACTION=" + (flag == "--bind" ? "KEYS" : "BUTTONS") + ", got '" + value + "'";
            return false;
        }
        const std::string action = value.substr(0, eq);
        const std::vector<std::string> names = splitNames(value.substr(eq + 1));
        nlohmann::json entry = names;
        // A single stick name goes in as a plain string instead of a list. Any other number of
        // names stays a list, for readControls to judge.
        if (action == "moveStick" && names.size() == 1) entry = names.front();
        patch[flag == "--bind" ? "keyboard" : "gamepad"][action] = entry;
    } else if (flag == "--camera-sensitivity") {
        float sensitivity = 0;
        if (!parseNumber(value, sensitivity)) {
            error = flag + " needs a number, got '" + value + "'";
            return false;
        }
        patch["cameraSensitivity"] = sensitivity;
    } else {
        if (value != "on" && value != "off") {
            error = flag + " needs on or off, got '" + value + "'";
            return false;
        }
        patch[flag == "--invert-x" ? "invertX" : "invertY"] = value == "on";
    }
    // The patch is first read into a scratch configuration, so the run's controls change only when
    // readControls reports nothing. If it reports several problems, the last one is the message
    // shown.
    ControlsConfig scratch;
    readControls(patch, scratch, [&](const std::string& key, const std::string& message) {
        error = flag + " " + value + ": " + message;
    });
    if (!error.empty()) return false;
    // merge_patch merges objects key by key and replaces lists whole: --bind jump=J and --bind
    // punch=K both stay, while a second --bind jump=X takes the place of the first. An empty list
    // is kept as a value, so an unbinding survives the merge; only null would remove the key.
    controls.merge_patch(patch);
    return true;
}

// "N:PATH" of --screenshot-at.
std::optional<engine::ScheduledScreenshot> parseScreenshotAt(const std::string& text) {
    // Cuts at the first colon, so the path may hold colons of its own: "120:out/a:b.png" is frame
    // 120 and the file "out/a:b.png". A missing colon, a frame below 1 or an empty path gives
    // nullopt.
    const auto colon = text.find(':');
    engine::ScheduledScreenshot shot;
    if (colon == std::string::npos || !parseNumber(text.substr(0, colon), shot.frame) || shot.frame < 1 ||
        colon + 1 == text.size())
        return std::nullopt;
    shot.file = text.substr(colon + 1);
    return shot;
}

// Adds the events of one --input-script value ("FRAME:KEY:down|up", separated by spaces) to `script`;
// false, with `error` set, at the first bad one.
bool parseInputScript(const std::string& text, std::vector<engine::ScriptedKey>& script, std::string& error) {
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The first and last colons bound the key name: "30:W:down" gives frame 30, key W and
        // state "down". A word with one colon finds the same place twice, and one without finds
        // npos twice, so first == second covers both bad shapes.
        const auto first = word.find(':'), second = word.rfind(':');
        engine::ScriptedKey k;
        const std::string state = first == second ? "" : word.substr(second + 1);
        if (first == second || !parseNumber(word.substr(0, first), k.frame) || k.frame < 1 ||
            (state != "down" && state != "up")) {
            error = "--input-script needs FRAME:KEY:down or FRAME:KEY:up with frames from 1, got '" + word + "'";
            return false;
        }
        const std::string name = word.substr(first + 1, second - first - 1);
        const auto key = engine::keyCodeByName(name);
        // The codes from Mouse0 on are refused along with None, because a script types keys only.
        if (!key || *key == engine::KeyCode::None || *key >= engine::KeyCode::Mouse0) {
            error = "--input-script: '" + name + "' is not a key name (such as W, Space, LeftShift)";
            return false;
        }
        k.key = *key;
        k.down = state == "down";
        // Events stand in the order they were written, not sorted by frame. Those before a bad
        // word have already been added when false is returned; parseArguments then drops the
        // options altogether.
        script.push_back(k);
    }
    return true;
}

// Writes the presets in list order, so when a key is given twice the later value is written last.
void applyPresets(const Options& options, engine::StoredSettings& settings) {
    for (auto& p : options.presets) switch (p.kind) {
            case SettingPreset::Kind::Int: settings.setInt(p.key, p.intValue); break;
            case SettingPreset::Kind::Float: settings.setFloat(p.key, p.floatValue); break;
            case SettingPreset::Kind::String: settings.setString(p.key, p.stringValue); break;
        }
}

// The stored key wins over the build's, so one install can be moved to another ad account.
std::string adAppKey(const engine::Engine& engine, const engine::StoredSettings& settings) {
    // An empty result counts as no stored key and falls back to the project's.
    const std::string stored = settings.getString("AdAppKey");
    return stored.empty() ? engine.project().adAppKey : stored;
}

}  // namespace

// Goes through the arguments once, left to right, and stops at the first bad one. Options come
// back only when the whole line is good; otherwise the status says how to exit. --help and
// --version act as soon as they are reached, so an error before them comes first and anything
// after them is not looked at. Flags that exclude each other are mostly compared after the loop,
// when their order no longer matters.
ParseResult parseArguments(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    o.assetDir = SKYLINE_ASSET_DIR;
    auto fail = [&](const std::string& message) {
        err << "skyline: " << message << "\nTry 'skyline --help'.\n";
        return ParseResult{std::nullopt, exitUsage};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the flag's value and moves the loop past it. The value is
        // taken as it stands, even if it begins with dashes: "--scene --headless" names a scene
        // "--headless".
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            out << usage;
            return {std::nullopt, exitOk};
        } else if (a == "--version") {
            out << "skyline " << SKYLINE_VERSION << "\n";
            return {std::nullopt, exitOk};
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplayGame = true;
        } else if (a == "--autoplay-wrong-wire") {
            o.autoplayWrongWire = true;
        } else if (a == "--windowed" || a == "--fullscreen") {
            // The optional stays empty when neither flag is given, which keeps "not said" apart
            // from "windowed". Repeating the same flag is accepted; only its opposite is an error.
            if (o.fullscreen && *o.fullscreen != (a == "--fullscreen"))
                return fail("--windowed and --fullscreen cannot be used together");
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--shadows" || a == "--render-scale" || a == "--screen-shake") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--shadows") {
                o.shadows = parseShadowQuality(v);
                if (!o.shadows) return fail("--shadows needs high, low or off, got '" + v + "'");
            } else if (a == "--render-scale") {
                o.renderScale = parseRenderScale(v);
                if (!o.renderScale) return fail("--render-scale needs auto or a percentage from 50 to 100, got '" + v + "'");
            } else {
                if (v != "on" && v != "off") return fail("--screen-shake needs on or off, got '" + v + "'");
                o.screenShake = v == "on";
            }
        } else if (a == "--resolution" || a == "--vsync" || a == "--screenshot" || a == "--screenshot-frame") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--resolution") {
                o.resolution = parseResolution(v);
                if (!o.resolution) return fail("--resolution needs WIDTHxHEIGHT such as 1280x720, got '" + v + "'");
            } else if (a == "--vsync") {
                if (v != "on" && v != "off") return fail("--vsync needs on or off, got '" + v + "'");
                o.vsync = v == "on";
            } else if (a == "--screenshot") {
                o.screenshot = v;
            } else if (!parseNumber(v, o.screenshotFrame) || o.screenshotFrame < 1) {
                return fail("--screenshot-frame needs a frame number from 1, got '" + v + "'");
            }
        } else if (a == "--screenshot-at" || a == "--input-script" || a == "--trace-object") {
            if (!value(v)) return fail(a + " needs a value");
            std::string error;
            if (a == "--trace-object") {
                o.tracedObjects.push_back(v);
            } else if (a == "--input-script") {
                // Repeated scripts add to one list, so a long run can be split over several flags.
                if (!parseInputScript(v, o.inputScript, error)) return fail(error);
            } else if (const auto shot = parseScreenshotAt(v)) {
                o.screenshotsAt.push_back(*shot);
            } else {
                return fail("--screenshot-at needs FRAME:PATH with a frame from 1, got '" + v + "'");
            }
        } else if (a == "--bind" || a == "--bind-pad" || a == "--camera-sensitivity" || a == "--invert-x" ||
                   a == "--invert-y") {
            if (!value(v)) return fail(a + " needs a value");
            std::string error;
            if (!addControlFlag(a, v, o.controls, error)) return fail(error);
        } else if (a == "--record-input" || a == "--replay" || a == "--perf-report") {
            if (!value(v)) return fail(a + " needs a value");
            (a == "--record-input" ? o.recordFile : a == "--replay" ? o.replayFile : o.perfReport) = v;
        } else if (a == "--scene" || a == "--scene-file" || a == "--data-dir" || a == "--trace" || a == "--frames" ||
                   a == "--seed" || a == "--set-int" || a == "--set-float" || a == "--set-string" || a == "--ads" ||
                   a == "--online" || a == "--autoplay-level" || a == "--autoplay-die-at") {
            if (!value(v)) return fail(a + " needs a value");
            if (a == "--scene") o.scene = v;
            else if (a == "--scene-file") o.sceneFile = v;
            else if (a == "--data-dir") o.dataDir = v;
            else if (a == "--trace") o.traceFile = v;
            else if (a == "--frames") {
                // Zero is valid: a headless run then loads its scene and ends without a step.
                long long n = 0;
                if (!parseNumber(v, n) || n < 0) return fail("--frames needs a whole number of frames, got '" + v + "'");
                o.frames = n;
            } else if (a == "--seed") {
                if (!parseNumber(v, o.seed)) return fail("--seed needs a whole number, got '" + v + "'");
            } else if (a == "--ads") {
                const auto mode = engine::parseAdMode(v);
                if (!mode) return fail("--ads needs ready, none or failing, got '" + v + "'");
                o.adMode = *mode;
            } else if (a == "--autoplay-level") {
                int level = 0;
                if (!parseNumber(v, level) || level < 0) return fail("--autoplay-level needs a level number from 0, got '" + v + "'");
                o.autoplayLevel = level;
            } else if (a == "--autoplay-die-at") {
                int goal = 0;
                if (!parseNumber(v, goal) || goal < 0) return fail("--autoplay-die-at needs a goal number from 0, got '" + v + "'");
                o.autoplayDieAtGoal = goal;
            } else if (a == "--online") {
                if (v != "yes" && v != "no") return fail("--online needs yes or no, got '" + v + "'");
                o.online = v == "yes";
            } else {
                SettingPreset p;
                // parsePreset has already written its message, so this returns the status directly
                // instead of going through fail, which would print a second one.
                if (!parsePreset(a, v, p, err)) return {std::nullopt, exitUsage};
                o.presets.push_back(std::move(p));
            }
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // Checked once all the flags are in, so the clash is found whichever of the two came first.
    if (!o.scene.empty() && !o.sceneFile.empty()) return fail("--scene and --scene-file cannot be used together");
    if (o.headless && (!o.screenshot.empty() || !o.screenshotsAt.empty()))
        return fail("--screenshot needs the window; it cannot be used with --headless");
    if (o.autoplayGame && o.autoplayLevel) return fail("--autoplay and --autoplay-level cannot be used together");
    if (!o.replayFile.empty() && !o.inputScript.empty())
        return fail("--replay and --input-script cannot be used together: the recording holds the input");
    return {std::move(o), exitOk};
}

// Lays the run's control flags over a copy of the given controls, so they hold for this run and
// the caller's configuration stays as it was.
ControlsConfig runningControls(const ControlsConfig& fromFile, const Options& options) {
    ControlsConfig controls = fromFile;
    readControls(options.controls, controls, [](const std::string&, const std::string&) {});  // checked when parsed
    return controls;
}

// Returns the exit status of the process. The startup failures caught here print a message and
// give exitUsage; other exceptions pass up to main. A pilot that did not finish gives
// exitAutoplayFailed, whatever status the window or the loop ended with.
int run(const Options& given, std::ostream& err, const WindowedRun& windowed) {
    // A copy, because a replay and --autoplay-level both change the options before they are used.
    Options options = given;
    std::optional<engine::InputRecording> replay;
    if (!options.replayFile.empty()) {
        try {
            // The recording has to be laid over the options first: the seed, the presets and the
            // scene are all taken from them further down.
            replay = engine::readInputRecording(options.replayFile);
            applyRecordedRun(replay->run, options);
        } catch (const std::exception& e) {
            err << "skyline: --replay: " << e.what() << "\n";
            return exitUsage;
        }
        // The recording's length is only a default; a frame count already in the options stays.
        if (!options.frames) options.frames = replay->frames;
    }

    game::registerTypes();
    engine::ProjectSettings project;
    try {
        project = engine::ProjectSettings::load(options.assetDir / "project.json");
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "\n";
        return exitUsage;
    }
    engine::Engine engine(std::move(project), options.assetDir);
    // Seeded before the systems are added and the scene is loaded, so random values drawn during
    // loading follow the seed too.
    engine.random().seed(options.seed);

    // The lock is declared before the settings and so destroyed after them: the directory stays
    // locked until the settings are closed. The engine stands before both and outlives them.
    std::unique_ptr<engine::DataDirectoryLock> dataLock;
    std::unique_ptr<engine::StoredSettings> settings;
    std::filesystem::path dir;
    try {
        if (!options.traceFile.empty()) engine.setTrace(std::make_unique<engine::Trace>(options.traceFile));
        dir = options.dataDir.empty() ? engine::StoredSettings::defaultDirectory() : options.dataDir;
        // Null means that another copy holds the directory and gets its own message, with the way
        // out; other failures arrive as exceptions in the catch below.
        dataLock = engine::DataDirectoryLock::acquire(dir);
        if (!dataLock) {
            err << "skyline: another copy of the game is using the data directory " << dir.string()
                << " (close it, or start this one with --data-dir DIR)\n";
            return exitUsage;
        }
        settings = engine::StoredSettings::open(dir / engine::StoredSettings::fileName,
                                                [&](const std::string& warning) { engine.log().warning(warning); });
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "\n";
        return exitUsage;
    }
    engine.log().setSink([&](engine::LogLevel level, const std::string& text) {
        engine.trace("log", {{"level", engine::toString(level)}, {"text", text}});
    });
    // Set before applyPresets, so the writes of the presets reach the observer as well. It
    // captures the engine by reference, which holds because the engine outlives the settings.
    settings->setWriteObserver([&](std::string_view key, std::string_view type, std::string_view value) {
        engine.trace("setting", {{"key", key}, {"type", type}, {"value", value}});
    });
    // The engine gets a plain pointer; the ownership stays with run.
    engine.setSettings(settings.get());
    if (options.autoplayLevel) {
        // The pilot's level is a stored setting of the Gameplay scene: given as a preset, a recording of the
        // run holds it and replays the level without the pilot.
        SettingPreset level{};
        level.kind = SettingPreset::Kind::Int;
        level.key = "Level";
        level.intValue = *options.autoplayLevel;
        // Added at the end of the list, so it is written after a Level given with --set-int and
        // wins over it.
        options.presets.push_back(level);
        // Only a default: a scene or scene file that was asked for stays, and the pilot is added
        // all the same.
        if (options.scene.empty() && options.sceneFile.empty()) options.scene = "Gameplay";
    }
    applyPresets(options, *settings);
    // The ad key is looked up at this point, so the presets must already be stored for
    // "--set-string AdAppKey=KEY" to count in this run.
    engine::Device& device = addSystems(engine, {options.adMode, adAppKey(engine, *settings), options.online});
    // Comes after addSystems, which provides the navigation system, and before the first scene
    // loads, so that the scene's navigation mesh can come from the cache instead of being built
    // again.
    engine.system<engine::NavMesh>()->setCacheDirectory(dir / "cache");
    Pilot* pilot = nullptr;
    if (options.autoplayLevel) {
        pilot = &engine.addSystem<Pilot>(
            PilotPlan{.level = *options.autoplayLevel, .wrongWire = options.autoplayWrongWire,
                      .dieAtGoal = options.autoplayDieAtGoal});
    } else if (options.autoplayGame) {
        // The whole-game plan takes the wrong-wire choice but no goal to die at; that one is
        // handed over only with a single level.
        pilot = &engine.addSystem<Pilot>(PilotPlan{.wrongWire = options.autoplayWrongWire, .wholeGame = true});
    }

    try {
        // A scene file comes before a scene name, and that before the first entry of the project's
        // list. With an empty list nothing is loaded and the run goes on without a scene.
        if (!options.sceneFile.empty())
            engine.scenes().loadFileNow(options.sceneFile);
        else if (!options.scene.empty())
            engine.scenes().loadNow(options.scene);
        else if (!engine.scenes().sceneList().empty())
            engine.scenes().loadNow(engine.scenes().sceneList().front());
    } catch (const engine::LoadError& e) {
        err << "skyline: the scene does not load:\n" << e.what() << "\n";
        return exitUsage;
    }

    // The session gets a pointer to the recording, or null without a replay. The recording belongs
    // to the optional at the top of run, which outlives the session.
    Session session(engine, options, replay ? &*replay : nullptr);
    int status = exitOk;
    // An empty `windowed` leads to the headless loop as well, so a caller that has no window to
    // offer can still run the game.
    if (!options.headless && windowed) {
        status = windowed(engine, options, session, err);
    } else {
        // Headless there is no configuration file: the standard controls with this run's changes.
        const ControlsConfig controls = runningControls(ControlsConfig{}, options);
        applyControls(engine, controls);
        engine::InputFeed feed(engine);
        try {
            session.attach(feed, true, controls);
        } catch (const std::runtime_error& e) {
            err << "skyline: " << e.what() << "\n";
            return exitUsage;
        }
        using Clock = std::chrono::steady_clock;
        // One frame: the session's part comes before the step, so that scripted or replayed input
        // is in place when the engine reads it. Only the step is timed, in seconds; the session's
        // own work stays out of the figure.
        auto frame = [&] {
            session.beforeFrame();
            const auto start = Clock::now();
            engine.step(headlessFrame);
            session.afterFrame(std::chrono::duration<double>(Clock::now() - start).count());
        };
        // With both a pilot and --frames the count still ends the run, and a pilot that is not
        // done by then makes it exit with exitAutoplayFailed.
        if (options.frames || pilot) {
            // As fast as the machine goes: a count of frames, or the pilot's level.
            for (long long i = 0; (!options.frames || i < *options.frames) && !device.quitRequested(); ++i) frame();
        } else {
            // Paced at the fixed frame rate until interrupted or the game quits.
            auto next = Clock::now();
            while (!device.quitRequested()) {
                frame();
                // The deadline moves on from the last deadline, not from the present time, so a
                // slow frame is caught up. After a first frame of 40 ms the deadlines at 16.7 and
                // 33.3 ms have passed, so the next two frames start without a wait; if they are
                // short, the one after them waits for 50 ms. 16667 is 1/60 s in whole
                // microseconds.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
        if (!session.finish(err)) status = 1;
    }
    // An empty failure text means that the pilot did not fail but was cut short, by the frame
    // count or by a quit.
    if (pilot && !pilot->finished()) {
        err << "skyline: autoplay: "
            << (pilot->failure().empty() ? "the run ended before the level was finished" : pilot->failure()) << "\n";
        return exitAutoplayFailed;
    }
    return status;
}

int main(int argc, char** argv, const WindowedRun& windowed) {
    // Skips argv[0], the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parseArguments(args, std::cout, std::cerr);
    // Covers --help and --version as well as errors: without options there is nothing to run, and
    // the status is exitOk or exitUsage accordingly.
    if (!parsed.options) return parsed.status;
    try {
        return run(*parsed.options, std::cerr, windowed);
    } catch (const std::exception& e) {
        // Exceptions that run does not turn into a status itself end here with a message and
        // status 1, instead of terminating the process.
        std::cerr << "skyline: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
