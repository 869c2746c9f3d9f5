/*
 * Runs the game in a window, from settings to exit status. Values are settled first, with the
 * command line taking precedence over the saved configuration; then the renderer, sound, controls
 * and options screen are set up, and the frame loop runs with the session hooked into it. Two sets
 * of values are kept apart throughout: what is saved, and what this run shows. A change on the
 * options screen is applied at once and then compared with the previous choices, so that saving
 * touches just the differences.
 */
#include "app/Windowed.h"

#include <algorithm>
#include <ostream>

#include "app/ControlsMenu.h"
#include "app/DesktopConfig.h"
#include "app/Session.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Preferences.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/settings/StoredSettings.h"
#include "platform/sound/SoundCard.h"
#include "platform/ui/SubtitleSettings.h"

namespace app {

namespace {

// Saves the choices the options screen changed, and only those: what the command line gave for this run stays
// unsaved unless the player changes it.
void saveChangedChoices(ControlsMenu& menu, const engine::PlayerChoices& before, const engine::PlayerChoices& now) {
    // The comparison is with what the run showed, not with the saved file. Started with fullscreen
    // forced on over a saved false, before and now both hold true when the player changes vsync,
    // so the saved false stays.
    const bool lookChanged = before.cameraSensitivity != now.cameraSensitivity || before.invertX != now.invertX ||
                             before.invertY != now.invertY;
    menu.changeSettings(
        [&](DesktopConfig& saved) {
            // Width and height are saved as a pair, so a change in one cannot leave a size mixed
            // from two resolutions.
            if (before.width != now.width || before.height != now.height) {
                saved.width = now.width;
                saved.height = now.height;
            }
            if (before.fullscreen != now.fullscreen) saved.fullscreen = now.fullscreen;
            if (before.vsync != now.vsync) saved.vsync = now.vsync;
            if (before.showFrameRate != now.showFrameRate) saved.showFrameRate = now.showFrameRate;
            if (before.shadows != now.shadows) saved.shadows = now.shadows;
            if (before.renderScale != now.renderScale) saved.renderScale = now.renderScale;
            if (before.screenShake != now.screenShake) saved.screenShake = now.screenShake;
            if (before.subtitles != now.subtitles) saved.subtitles = now.subtitles;
        },
        lookChanged ? std::function<void(ControlsConfig&)>([&](ControlsConfig& c) {
            // The options screen's value is brought into the range of the controls before it is
            // stored; anything above maxSensitivity is saved as maxSensitivity.
            c.look.sensitivity = std::clamp(now.cameraSensitivity, minSensitivity, maxSensitivity);
            c.look.invertX = now.invertX;
            c.look.invertY = now.invertY;
        })
                    : std::function<void(ControlsConfig&)>());
}

}  // namespace

int runWindowed(engine::Engine& engine, const Options& options, Session& session, std::ostream& err) {
    const std::filesystem::path configFile = defaultConfigFile();
    const DesktopConfig config = loadDesktopConfig(configFile, err);
    engine::WindowSettings window;
    // A resolution given for the run replaces both saved dimensions together.
    window.width = options.resolution ? options.resolution->first : config.width;
    window.height = options.resolution ? options.resolution->second : config.height;
    window.fullscreen = options.fullscreen.value_or(config.fullscreen);
    window.vsync = options.vsync.value_or(config.vsync);

    engine::FrameLoopSettings loop;
    loop.pauseOnFocusLoss = config.pauseOnFocusLoss;
    if (auto* subtitles = engine.system<engine::SubtitleSettings>()) subtitles->enabled = config.subtitles;
    loop.frames = options.frames;
    loop.screenshots = options.screenshotsAt;
    // The single screenshot option joins the list of timed ones, so the loop handles one list.
    if (!options.screenshot.empty()) loop.screenshots.push_back({options.screenshotFrame, options.screenshot});
    loop.script = options.inputScript;
    loop.tracedObjects = options.tracedObjects;
    const std::filesystem::path dataDir = options.dataDir.empty() ? engine::StoredSettings::defaultDirectory() : options.dataDir;
    loop.screenshotFolder = dataDir / "screenshots";
    window.cacheDirectory = dataDir / "cache";

    engine::Renderer* renderer = nullptr;
    try {
        // Failing here ends the run before the loop starts, so the session is neither attached nor
        // finished.
        renderer = &engine::addRenderer(engine, window);
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "\nskyline: run with --headless to play without a window.\n";
        return 1;
    }
    engine::CameraSystem* cameras = engine.system<engine::CameraSystem>();
    // The shadows, the render scale and the shake as this run shows them; the options screen changes them at once.
    const auto applyLooks = [renderer, cameras](const engine::PlayerChoices& c) {
        renderer->setShadowQuality(c.shadows);
        renderer->setRenderScale(c.renderScale);
        if (cameras) cameras->setShakeEnabled(c.screenShake);
    };
    // Replaces the silent device that addSystems installed.
    if (auto* audio = engine.system<engine::AudioSystem>()) audio->replaceDevice(engine::openSoundDevice(engine.log()));

    // The run's controls, kept beside the saved ones in config: the menu takes both, and the
    // session writes these into a recording.
    const ControlsConfig controls = runningControls(config.controls, options);
    applyControls(engine, controls);
    engine::Preferences* preferences = engine.system<engine::Preferences>();
    ControlsMenu menu(config, controls, configFile, [&](const ControlsConfig& c) {
        applyControls(engine, c);
        // The controls menu turns the camera too; the options screen shows what it set.
        if (!preferences) return;
        // Starts from the current choices and overwrites the three look values, so the other
        // options stay as they are.
        engine::PlayerChoices choices = preferences->choices();
        choices.cameraSensitivity = c.look.sensitivity;
        choices.invertX = c.look.invertX;
        choices.invertY = c.look.invertY;
        preferences->load(choices);
    }, err);
    loop.menu = &menu;
    engine::PlayerChoices shown = playerChoices(config, controls);
    shown.width = window.width;  // as opened: the command line may have changed the display for this run
    shown.height = window.height;
    shown.fullscreen = window.fullscreen;
    shown.vsync = window.vsync;
    // For these three the run's option wins over the saved value, and applyLooks below brings the
    // renderer and cameras into line before the first frame.
    shown.shadows = options.shadows.value_or(config.shadows);
    shown.renderScale = options.renderScale.value_or(config.renderScale);
    shown.screenShake = options.screenShake.value_or(config.screenShake);
    applyLooks(shown);
    if (preferences) {
        // Loaded before the listener is set, so filling in the starting values cannot be taken for
        // a change by the player and saved.
        preferences->load(shown);
        preferences->setListener([&menu, &shown, applyLooks](const engine::PlayerChoices& now) {
            // The old choices are copied before shown is overwritten; saveChangedChoices needs
            // both, and the next change is measured against the new ones.
            const engine::PlayerChoices before = shown;
            shown = now;
            applyLooks(now);
            saveChangedChoices(menu, before, now);
        });
    }
    loop.replaying = !options.replayFile.empty();
    // False because the loop already has the scripted keys in loop.script; passing true would type
    // them twice.
    loop.attachInput = [&](engine::InputFeed& feed) { session.attach(feed, false, controls); };
    loop.beforeFrame = [&] { session.beforeFrame(); };
    loop.afterFrame = [&](double whole, float renderScale) { session.afterFrame(whole, renderScale); };
    const int status = engine::runFrameLoop(engine, *renderer, loop, err);
    // The listener refers to menu and shown, which are locals of this function, so it must be
    // removed before they go.
    if (preferences) preferences->setListener({});
    // finish runs whatever the loop returned, and its failure turns a status of 0 into 1.
    return session.finish(err) ? status : 1;
}

}  // namespace app
