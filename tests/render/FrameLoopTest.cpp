// The real-time frame loop: its keys, and standing still while the window is out of focus.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>

#include "platform/graphics/UiDrawList.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/OverlayMenu.h"
#include "platform/render/Renderer.h"
#include "render/Pixels.h"
#include "render/TestWindow.h"

using namespace test;

namespace {

void push(Uint32 type, SDL_Keycode key = 0, Uint8 windowEvent = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

TEST(FrameLoop, F3ShowsTheFrameRateAndF12SavesAScreenshot) {
    TempDir dir;
    WindowedEngine e;
    FrameLoopSettings loop;
    loop.frames = 3;
    loop.screenshotFolder = dir.path / "screenshots";
    push(SDL_KEYDOWN, SDLK_F3);
    push(SDL_KEYDOWN, SDLK_F12);
    std::ostringstream err;
    EXPECT_EQ(runFrameLoop(e, e.renderer, loop, err), 0) << err.str();
    EXPECT_EQ(e.time().frameCount, 3);
    std::vector<std::filesystem::path> shots;
    for (auto& f : std::filesystem::directory_iterator(loop.screenshotFolder)) shots.push_back(f.path());
    ASSERT_EQ(shots.size(), 1u);
    const Frame f = Frame::load(shots[0]);
    ASSERT_EQ(f.width, 320);
    // The box's rows counted from the bottom, as the UI lays it out; the frame's from the top.
    const UiRect box = frameRateLine(Vec2(f.width, f.height)).box;
    int overlay = 0;
    for (int y = int(f.height - box.max.y); y < int(f.height - box.min.y); ++y)
        for (int x = int(box.min.x); x < int(box.max.x); ++x) overlay += near(f.at(x, y), {255, 255, 77}, 40);
    EXPECT_GT(overlay, 10) << "the yellow frame-rate text at the top centre";
}

// Every reading of the loop's clock is 30 ms on from the last: every frame is over the budget.
TEST(FrameLoop, TheAutomaticRenderScaleFollowsSlowFramesButHoldsInScriptedRunsAndForScreenshots) {
    using namespace std::chrono;
    static std::atomic<steady_clock::rep> clockTicks;
    TempDir dir;
    for (const char* run : {"played", "scripted", "with a screenshot"}) {
        const std::string kind = run;
        clockTicks = 0;
        WindowedEngine e;
        e.renderer.setRenderScale(autoRenderScale);
        FrameLoopSettings loop;
        loop.frames = 120;
        loop.clock = [] { return steady_clock::time_point(steady_clock::duration(clockTicks += duration_cast<steady_clock::duration>(milliseconds(30)).count())); };
        if (kind == "scripted") loop.script = {{1, KeyCode::W, true}};
        if (kind == "with a screenshot") loop.screenshots = {{120, dir.path / "shot.png"}};
        std::ostringstream err;
        ASSERT_EQ(runFrameLoop(e, e.renderer, loop, err), 0) << err.str();
        if (kind == "played")
            EXPECT_LT(e.renderer.renderScale(), 1.0f) << run;
        else
            EXPECT_FLOAT_EQ(e.renderer.renderScale(), 1.0f) << run << ": the pictures stay the same each time";
        e.renderer.setRenderScale(70);
        EXPECT_FLOAT_EQ(e.renderer.renderScale(), 0.7f) << run << ": a fixed scale always applies";
    }
}

// The loop's clock stands still but for the 0.4 s the window spends out of focus, so the game time of the
// frames after must be exactly what they had before. SDL's timer only brings the focus back while the loop waits.
TEST(FrameLoop, TheTimeOutOfFocusIsNotGameTime) {
    using namespace std::chrono;
    static constexpr steady_clock::duration away = milliseconds(400);
    static std::atomic<steady_clock::rep> clockTicks;
    clockTicks = 0;
    SDL_InitSubSystem(SDL_INIT_TIMER);
    WindowedEngine e;
    FrameLoopSettings loop;
    loop.frames = 2;
    loop.clock = [] { return steady_clock::time_point(steady_clock::duration(clockTicks.load())); };
    std::ostringstream err;
    // A first run takes in the events of the window's opening, its own focus among them.
    SDL_Delay(200);
    ASSERT_EQ(runFrameLoop(e, e.renderer, loop, err), 0);
    const double before = e.time().unscaledTime;
    push(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_FOCUS_LOST);
    const SDL_TimerID timer = SDL_AddTimer(
        20,
        [](Uint32, void*) -> Uint32 {
            clockTicks += away.count();
            push(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_FOCUS_GAINED);
            return 0;
        },
        nullptr);
    EXPECT_EQ(runFrameLoop(e, e.renderer, loop, err), 0);
    SDL_RemoveTimer(timer);
    EXPECT_EQ(clockTicks.load(), away.count()) << "the loop waited for the focus";
    EXPECT_EQ(e.time().frameCount, 4);
    EXPECT_EQ(e.time().unscaledTime, before) << "the 0.4 s away did not count";
}

struct KeyMenu : OverlayMenu {
    bool open = false;
    std::vector<KeyCode> keys;
    bool isOpen() const override { return open; }
    void setOpen(bool o) override { open = o; }
    void keyPressed(KeyCode key) override { keys.push_back(key); }
    void buttonPressed(GamepadButton) override {}
    std::string text() const override { return "menu"; }
};

// A script that opens the menu keeps counting frames while the game stands still, so it can work the menu
// and close it again, and the run ends where the script says.
TEST(FrameLoop, AScriptThatOpensTheMenuGoesOnAndClosesIt) {
    WindowedEngine e;
    KeyMenu menu;
    FrameLoopSettings loop;
    loop.menu = &menu;
    loop.frames = 40;
    loop.script = {{10, KeyCode::F1, true},        {11, KeyCode::F1, false},        {20, KeyCode::DownArrow, true},
                   {21, KeyCode::DownArrow, false}, {30, KeyCode::F1, true}, {31, KeyCode::F1, false}};
    std::ostringstream err;
    EXPECT_EQ(runFrameLoop(e, e.renderer, loop, err), 0) << err.str();
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(menu.keys, std::vector<KeyCode>{KeyCode::DownArrow});
    EXPECT_EQ(e.time().frameCount, 20) << "frames 10 to 29 were the menu's; the game stood still";
}

}  // namespace
