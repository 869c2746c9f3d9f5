#include "platform/render/FrameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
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
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    return file;
}

// Frames per second and the mean time the game took for a frame, measured over half-second spans.
class FrameRate {
public:
    // True when new figures are ready.
    bool frame(Clock::time_point now, double work) {
        ++frames_;
        work_ += work;
        const double span = std::chrono::duration<double>(now - since_).count();
        if (span < 0.5) return false;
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
    Clock::time_point since_ = Clock::now();
    int frames_ = 0;
    double work_ = 0;
    std::string text_ = "- fps";
};

void drawStill(Engine& engine, Renderer& renderer) {
    renderer.render(engine);
    renderer.window().swap();
}

constexpr float scriptedFrame = 1.0f / 60.0f;

// Puts the script's keys for `frame` into SDL's queue, as the keyboard would; `next` walks the sorted script.
void typeScriptedKeys(const std::vector<ScriptedKey>& script, std::size_t& next, long long frame, Uint32 windowId) {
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

template <class T>
std::vector<T> byFrame(std::vector<T> items) {
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.frame < b.frame; });
    return items;
}

}  // namespace

int runFrameLoop(Engine& engine, Renderer& renderer, const FrameLoopSettings& settings, std::ostream& err) {
    bool paused = false, showFps = false, screenshotWanted = false, menuShown = false;
    FrameRate rate;
    long long frames = 0;  // frames shown, the menu's included: what scripts and screenshots count
    auto last = Clock::now();
    OverlayMenu* menu = settings.menu;
    SdlInput input(engine, renderer.window(), menu);
    if (settings.attachInput) settings.attachInput(input.feed());
    const std::vector<ScriptedKey> script = byFrame(settings.script);
    const std::vector<ScheduledScreenshot> screenshots = byFrame(settings.screenshots);
    const bool fixedFrames = !script.empty() || settings.replaying;
    std::size_t nextKey = 0, nextShot = 0;
    for (;;) {
        if (!paused) typeScriptedKeys(script, nextKey, frames + 1, SDL_GetWindowID(renderer.window().handle()));
        SDL_Event e;
        bool wait = paused || (menuShown && !fixedFrames);
        while (wait ? SDL_WaitEventTimeout(&e, 250) : SDL_PollEvent(&e)) {
            wait = false;
            if (e.type == SDL_QUIT) return 0;
            const bool keyDown = e.type == SDL_KEYDOWN && !e.key.repeat;
            if (keyDown && e.key.keysym.sym == SDLK_F1 && menu) {
                menu->setOpen(!menu->isOpen());
                if (menu->isOpen()) input.releaseAll();
                continue;
            }
            if (keyDown && (e.key.keysym.sym == SDLK_F3 || e.key.keysym.sym == SDLK_F12)) {
                if (e.key.keysym.sym == SDLK_F3) {
                    showFps = !showFps;
                    renderer.setOverlay(showFps ? rate.text() : "");
                } else {
                    screenshotWanted = true;
                }
                if (menu && menu->isOpen()) continue;  // not for the menu to bind
            }
            // A replay plays the recorded input; the devices' own would make it a different run.
            if (!settings.replaying || e.type == SDL_WINDOWEVENT) input.handle(e);
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && settings.pauseOnFocusLoss) paused = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused) {
                    paused = false;
                    last = Clock::now();  // the time away is not game time
                }
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && paused) drawStill(engine, renderer);
            }
        }
        const bool menuOpen = menu && menu->isOpen();
        if (menuOpen != menuShown) {
            menuShown = menuOpen;
            if (!menuOpen) {
                renderer.setPanel("");
                last = Clock::now();  // the time in the menu is not game time
            }
        }
        if (paused) continue;
        const auto frameStart = Clock::now();
        if (menuOpen) {
            renderer.setPanel(menu->text());
            if (!fixedFrames) {
                drawStill(engine, renderer);
                continue;
            }
            renderer.render(engine);
        } else {
            if (settings.beforeFrame) settings.beforeFrame();
            engine.step(fixedFrames ? scriptedFrame : std::chrono::duration<float>(frameStart - last).count());
            last = frameStart;
        }
        ++frames;
        bool lastShotTaken = false;
        try {
            for (; nextShot < screenshots.size() && screenshots[nextShot].frame <= frames; ++nextShot) {
                renderer.saveScreenshot(screenshots[nextShot].file);
                traceScreenshot(engine, screenshots[nextShot], settings.tracedObjects);
            }
            lastShotTaken = !screenshots.empty() && nextShot == screenshots.size();
            if (screenshotWanted) {
                screenshotWanted = false;
                const auto file = screenshotName(settings.screenshotFolder);
                renderer.saveScreenshot(file);
                engine.log().info("screenshot saved to " + file.string());
            }
        } catch (const std::exception& ex) {
            err << "skyline: " << ex.what() << "\n";
            if (!screenshots.empty()) return 1;
        }
        renderer.window().swap();
        if (!menuOpen && settings.afterFrame) settings.afterFrame(std::chrono::duration<double>(Clock::now() - frameStart).count());
        if (lastShotTaken || (settings.frames && frames >= *settings.frames)) return 0;
        // The game's own time for the frame, without the wait for the display.
        const double work = menuOpen ? 0.0 : engine.lastFrameTimes().frame;
        if (rate.frame(Clock::now(), work) && showFps) renderer.setOverlay(rate.text());
    }
}

}  // namespace engine
