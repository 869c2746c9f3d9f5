#include "app/Windowed.h"

#include <ostream>

#include "app/ControlsMenu.h"
#include "app/DesktopConfig.h"
#include "app/Session.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/Renderer.h"
#include "platform/settings/StoredSettings.h"
#include "platform/sound/SoundCard.h"
#include "platform/ui/SubtitleSettings.h"

namespace app {

int runWindowed(engine::Engine& engine, const Options& options, Session& session, std::ostream& err) {
    const std::filesystem::path configFile = defaultConfigFile();
    const DesktopConfig config = loadDesktopConfig(configFile, err);
    engine::WindowSettings window;
    window.width = options.resolution ? options.resolution->first : config.width;
    window.height = options.resolution ? options.resolution->second : config.height;
    window.fullscreen = options.fullscreen.value_or(config.fullscreen);
    window.vsync = options.vsync.value_or(config.vsync);

    engine::FrameLoopSettings loop;
    loop.pauseOnFocusLoss = config.pauseOnFocusLoss;
    if (auto* subtitles = engine.system<engine::SubtitleSettings>()) subtitles->enabled = config.subtitles;
    loop.frames = options.frames;
    loop.screenshots = options.screenshotsAt;
    if (!options.screenshot.empty()) loop.screenshots.push_back({options.screenshotFrame, options.screenshot});
    loop.script = options.inputScript;
    loop.tracedObjects = options.tracedObjects;
    loop.screenshotFolder =
        (options.dataDir.empty() ? engine::StoredSettings::defaultDirectory() : options.dataDir) / "screenshots";

    engine::Renderer* renderer = nullptr;
    try {
        renderer = &engine::addRenderer(engine, window);
    } catch (const std::exception& e) {
        err << "skyline: " << e.what() << "\nskyline: run with --headless to play without a window.\n";
        return 1;
    }
    renderer->setShadowQuality(options.shadows.value_or(config.shadows));
    if (auto* cameras = engine.system<engine::CameraSystem>())
        cameras->setShakeEnabled(options.screenShake.value_or(config.screenShake));
    if (auto* audio = engine.system<engine::AudioSystem>()) audio->replaceDevice(engine::openSoundDevice(engine.log()));

    const ControlsConfig controls = runningControls(config.controls, options);
    applyControls(engine, controls);
    ControlsMenu menu(config, controls, configFile, [&](const ControlsConfig& c) { applyControls(engine, c); }, err);
    loop.menu = &menu;
    loop.replaying = !options.replayFile.empty();
    loop.attachInput = [&](engine::InputFeed& feed) { session.attach(feed, false, controls); };
    loop.beforeFrame = [&] { session.beforeFrame(); };
    loop.afterFrame = [&](double whole) { session.afterFrame(whole); };
    const int status = engine::runFrameLoop(engine, *renderer, loop, err);
    return session.finish(err) ? status : 1;
}

}  // namespace app
