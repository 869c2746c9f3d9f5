/*
 * Runs the game until the window is closed, the last scheduled screenshot is taken or the frame
 * limit is reached. Each turn queues the scripted keys, drains SDL's events, then steps the engine
 * or only redraws when the menu is open, follows changed preferences, saves screenshots, swaps and
 * measures. Losing focus can pause the loop, which then only waits for events. After a pause or
 * the menu the start time is taken afresh, so the gap never reaches the game as one long step.
 */
#include "platform/render/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/device/Device.h"
#include "platform/device/Preferences.h"
#include "platform/render/OverlayMenu.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlInput.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path screenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::filesystem::path file = folder / ("screenshot-" + std::string(stamp) + ".png");
    // The stamp is exact only to the second, so a second shot within it gets "-2", the next "-3",
    // and no file is overwritten.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

// Frames per second and the mean time the game took for a frame, measured over half-second spans.
class FrameRate {
public:
    explicit FrameRate(Clock::time_point since) : since_(since) {}
    // True when new figures are ready.
    bool frame(Clock::time_point now, double work) {
        ++frames_;
        work_ += work;
        const double span = std::chrono::duration<double>(now - since_).count();
        if (span < 0.5) return false;
        // A span ends with the first frame past half a second, so the real span is the divisor. 30
        // frames in 0.5 s with 0.15 s of work give 60 fps and 5.0 ms; adding 0.5 rounds, since the
        // cast truncates.
        text_ = std::to_string(static_cast<int>(frames_ / span + 0.5)) + " fps  ";
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.1f ms", 1000.0 * work_ / frames_);
        text_ += ms;
        frames_ = 0;
        work_ = 0;
        since_ = now;
        return true;
    }
    const std::string& text() const { return text_; }

private:
    Clock::time_point since_;
    int frames_ = 0;
    double work_ = 0;
    std::string text_ = "- fps";
};

// The frame-rate counter's text, with the render scale when the 3D view is drawn below the window's size.
std::string overlayText(const FrameRate& rate, const Renderer& renderer) {
    // Rounded before the comparison, so a scale of 0.996 counts as 100 % and is not shown.
    const int percent = static_cast<int>(std::lround(renderer.renderScale() * 100.0f));
    return percent < 100 ? rate.text() + "  scale " + std::to_string(percent) + " %" : rate.text();
}

// Shows the scene as it stands, without advancing the game.
void drawStill(Engine& engine, Renderer& renderer) {
    renderer.render(engine);
    renderer.window().swap();
}

// Scripted and replayed runs advance by this fixed time, so the machine's speed does not change
// their course.
constexpr float scriptedFrame = 1.0f / 60.0f;

// Puts the script's keys for `frame` into SDL's queue, as the keyboard would; `next` walks the sorted script.
void typeScriptedKeys(const std::vector<ScriptedKey>& script, std::size_t& next, long long frame, Uint32 windowId) {
    // The caller keeps `next` between frames, so each key is sent once; `<=` also sends those
    // whose frame has already passed.
    for (; next < script.size() && script[next].frame <= frame; ++next) {
        const ScriptedKey& k = script[next];
        SDL_Event e{};
        e.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sdlKeyFromKeyCode(k.key);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        SDL_PushEvent(&e);
    }
}

// Records where the listed objects were when the picture was taken. The active scene is searched
// before the persistent one, and a path found in neither is written as null, so it still appears
// in the trace.
void traceScreenshot(Engine& engine, const ScheduledScreenshot& shot, const std::vector<std::string>& objects) {
    if (!engine.tracing()) return;
    nlohmann::json positions = nlohmann::json::object();
    for (const std::string& path : objects) {
        SceneObject* o = engine.activeScene().find(path);
        if (!o) o = engine.persistentScene().find(path);
        if (!o) {
            positions[path] = nullptr;
            continue;
        }
        const Vec3 p = o->transform().position();
        positions[path] = {p.x, p.y, p.z};
    }
    engine.trace("screenshot", {{"file", shot.file.string()}, {"positions", positions}});
}

WindowSettings displayOf(const PlayerChoices& c) {
    WindowSettings w;
    w.width = c.width;
    w.height = c.height;
    w.fullscreen = c.fullscreen;
    w.vsync = c.vsync;
    return w;
}

// Lets the loop leave the window alone when a preference other than these four changes.
bool sameDisplay(const WindowSettings& a, const WindowSettings& b) {
    return a.width == b.width && a.height == b.height && a.fullscreen == b.fullscreen && a.vsync == b.vsync;
}

// Lets the game's menus open the front end's menu while the loop runs, and forgets the loop afterwards.
class MenuOpener {
public:
    MenuOpener(Preferences* preferences, OverlayMenu* menu, SdlInput& input) : preferences_(preferences) {
        if (!preferences_ || !menu) return;
        preferences_->setControlsMenuOpener([menu, &input] {
            menu->setOpen(true);
            input.releaseAll();
        });
    }
    // The opener holds a pointer to the menu and a reference to the loop's local input, so it must
    // not stay in Preferences after the loop returns.
    ~MenuOpener() {
        if (preferences_) preferences_->setControlsMenuOpener({});
    }
    // A copy's destructor would clear the opener while the loop still runs.
    MenuOpener(const MenuOpener&) = delete;
    MenuOpener& operator=(const MenuOpener&) = delete;

private:
    Preferences* preferences_;
};

// While the window is out of focus the game is silent as well as still.
void setFocus(Engine& engine, bool focused, bool standStill) {
    if (Device* device = engine.system<Device>()) device->setFocused(focused);
    // A game that keeps running out of focus keeps its sound; only the device is told.
    if (!standStill) return;
    if (AudioSystem* audio = engine.system<AudioSystem>()) audio->device().setMuted(!focused);
}

template <class T>
std::vector<T> byFrame(std::vector<T> items) {
    // Stable, so a press and a release listed for the same frame stay in their given order.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.frame < b.frame; });
    return items;
}

}  // namespace

// Returns 0 on a normal end, and 1 if saving a picture fails in a run with scheduled screenshots.
int runFrameLoop(Engine& engine, Renderer& renderer, const FrameLoopSettings& settings, std::ostream& err) {
    // All timing in the loop goes through this clock, so a caller can supply its own.
    const std::function<Clock::time_point()> now = settings.clock ? settings.clock : Clock::now;
    bool paused = false, showFps = false, screenshotWanted = false, menuShown = false;
    FrameRate rate(now());
    long long frames = 0;  // frames shown, the menu's included: what scripts and screenshots count
    auto last = now();
    OverlayMenu* menu = settings.menu;
    SdlInput input(engine, renderer.window(), menu);
    Preferences* preferences = engine.system<Preferences>();
    // Declared after input, so it is destroyed first and its callback never outlives the input it
    // refers to.
    const MenuOpener opener(preferences, menu, input);
    WindowSettings display = preferences ? displayOf(preferences->choices()) : WindowSettings();
    if (settings.attachInput) settings.attachInput(input.feed());
    const std::vector<ScriptedKey> script = byFrame(settings.script);
    const std::vector<ScheduledScreenshot> screenshots = byFrame(settings.screenshots);
    const bool fixedFrames = !script.empty() || settings.replaying;
    // With scheduled screenshots or fixed frames, measured times are kept from the renderer, so
    // that they cannot influence the picture.
    const bool scaleHeld = fixedFrames || !screenshots.empty();
    std::size_t nextKey = 0, nextShot = 0;
    for (;;) {
        // `frames` counts finished frames, so the one about to be made is frames + 1; keys for
        // frame 1 arrive before the first step.
        if (!paused) typeScriptedKeys(script, nextKey, frames + 1, SDL_GetWindowID(renderer.window().handle()));
        SDL_Event e;
        // When nothing moves, the loop sleeps up to 250 ms for an event instead of spinning. Only
        // the first fetch waits; the rest of the queue is polled.
        bool wait = paused || (menuShown && !fixedFrames);
        while (wait ? SDL_WaitEventTimeout(&e, 250) : SDL_PollEvent(&e)) {
            wait = false;
            if (e.type == SDL_QUIT) return 0;
            const bool keyDown = e.type == SDL_KEYDOWN && !e.key.repeat;
            if (keyDown && e.key.keysym.sym == SDLK_F1 && menu) {
                menu->setOpen(!menu->isOpen());
                if (menu->isOpen()) input.releaseAll();
                // Skips input.handle, so neither the game nor the menu sees F1.
                continue;
            }
            if (keyDown && (e.key.keysym.sym == SDLK_F3 || e.key.keysym.sym == SDLK_F12)) {
                if (e.key.keysym.sym == SDLK_F3) {
                    showFps = !showFps;
                    // Stored in the preferences too, or the comparison after the step would find
                    // the old choice and switch the counter back.
                    if (preferences) preferences->change([&](PlayerChoices& c) { c.showFrameRate = showFps; });
                    renderer.setOverlay(showFps ? overlayText(rate, renderer) : "");
                } else {
                    // Only noted here; the picture is saved once this turn's frame has been drawn.
                    screenshotWanted = true;
                }
                if (menu && menu->isOpen()) continue;  // not for the menu to bind
            }
            // A replay plays the recorded input; the devices' own would make it a different run.
            if (!settings.replaying || e.type == SDL_WINDOWEVENT) input.handle(e);
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    setFocus(engine, false, settings.pauseOnFocusLoss);
                    if (settings.pauseOnFocusLoss) paused = true;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    setFocus(engine, true, settings.pauseOnFocusLoss);
                    if (paused) {
                        paused = false;
                        last = now();  // the time away is not game time
                    }
                }
                // A paused loop draws nothing by itself, so an uncovered window is repainted on
                // request.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && paused) drawStill(engine, renderer);
            }
        }
        // Compared once per turn rather than at the key, because the game can also open the menu
        // through MenuOpener.
        const bool menuOpen = menu && menu->isOpen();
        if (menuOpen != menuShown) {
            menuShown = menuOpen;
            if (!menuOpen) {
                renderer.setPanel("");
                last = now();  // the time in the menu is not game time
            }
        }
        if (paused) continue;
        const auto frameStart = now();
        if (menuOpen) {
            renderer.setPanel(menu->text());
            // With fixed frames the menu's frames go on to be counted, so a script can type into
            // the menu and capture it. Otherwise the menu is drawn and the turn ends here,
            // uncounted.
            if (!fixedFrames) {
                drawStill(engine, renderer);
                continue;
            }
            renderer.render(engine);
        } else {
            if (settings.beforeFrame) settings.beforeFrame();
            // Real steps run from one frame's start to the next, so drawing and waiting for the
            // display are included.
            engine.step(fixedFrames ? scriptedFrame : std::chrono::duration<float>(frameStart - last).count());
            last = frameStart;
        }
        if (preferences) {
            // The options screen changes the display and the frame-rate counter; the window follows at once.
            if (const WindowSettings wanted = displayOf(preferences->choices()); !sameDisplay(wanted, display)) {
                renderer.window().apply(wanted);
                display = wanted;
            }
            if (preferences->choices().showFrameRate != showFps) {
                showFps = preferences->choices().showFrameRate;
                renderer.setOverlay(showFps ? overlayText(rate, renderer) : "");
            }
        }
        ++frames;
        bool lastShotTaken = false;
        try {
            // Saved before the swap, after which the back buffer's content is undefined. Several
            // shots may fall on one frame.
            for (; nextShot < screenshots.size() && screenshots[nextShot].frame <= frames; ++nextShot) {
                renderer.saveScreenshot(screenshots[nextShot].file);
                traceScreenshot(engine, screenshots[nextShot], settings.tracedObjects);
            }
            // An empty list must not count as finished, or a normal run would end after its first
            // frame.
            lastShotTaken = !screenshots.empty() && nextShot == screenshots.size();
            if (screenshotWanted) {
                // Cleared before saving, so a failure is reported once and not tried again every
                // frame.
                screenshotWanted = false;
                const auto file = screenshotName(settings.screenshotFolder);
                renderer.saveScreenshot(file);
                engine.log().info("screenshot saved to " + file.string());
            }
        } catch (const std::exception& ex) {
            err << "skyline: " << ex.what() << "\n";
            // A scheduled run without its picture has failed; a failed key press alone does not
            // end the game.
            if (!screenshots.empty()) return 1;
        }
        renderer.window().swap();
        if (!menuOpen) {
            // Covers the whole frame, the swap included, unlike the counter's figure below.
            const double seconds = std::chrono::duration<double>(now() - frameStart).count();
            if (settings.afterFrame) settings.afterFrame(seconds, renderer.renderScale());
            if (!scaleHeld) renderer.timeFrame(seconds);
        }
        // Tested after the frame is shown, so even a limit of 0 shows one frame.
        if (lastShotTaken || (settings.frames && frames >= *settings.frames)) return 0;
        // The game's own time for the frame, without the wait for the display.
        const double work = menuOpen ? 0.0 : engine.lastFrameTimes().frame;
        // Measured even while hidden, so the counter has figures when it is switched on.
        if (rate.frame(now(), work) && showFps) renderer.setOverlay(overlayText(rate, renderer));
    }
}

}  // namespace engine
