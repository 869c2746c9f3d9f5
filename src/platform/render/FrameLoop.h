#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace engine {

class Engine;
class InputFeed;
class OverlayMenu;
class Renderer;

// A key pressed or let go as if typed on the keyboard, just before frame `frame` (from 1) is stepped.
struct ScriptedKey {
    long long frame = 1;
    KeyCode key = KeyCode::None;
    bool down = true;
};

// A frame saved as a PNG once frame `frame` (from 1) is drawn.
struct ScheduledScreenshot {
    long long frame = 1;
    std::filesystem::path file;
};

struct FrameLoopSettings {
    bool pauseOnFocusLoss = true;
    std::optional<long long> frames;                 // end after this many frames
    std::vector<ScheduledScreenshot> screenshots;    // the last one ends the loop
    std::filesystem::path screenshotFolder;          // where F12 saves
    OverlayMenu* menu = nullptr;                     // opened and closed by F1 when set
    // Keys typed by the loop itself, through the same events as the keyboard's. With a script every frame
    // lasts 1/60 s, so a run plays the same each time whatever the machine's speed.
    std::vector<ScriptedKey> script;
    // Objects (paths from the scene roots) whose world positions go with each screenshot's trace line.
    std::vector<std::string> tracedObjects;
    // A replay feeds the input: the devices' events are not listened to, and every frame lasts 1/60 s.
    bool replaying = false;
    // Given the feed the window's input goes through, once, before the first frame.
    std::function<void(InputFeed&)> attachInput;
    // Just before each engine step, and after it with the frame's wall-clock time (step and presenting) and
    // the render scale its 3D view was drawn at.
    std::function<void()> beforeFrame;
    std::function<void(double seconds, float renderScale)> afterFrame;
    // The clock that times the frames (the steady clock when unset): a test sets its own to step known times.
    std::function<std::chrono::steady_clock::time_point()> clock;
};

// Runs the engine in real time, one frame per displayed frame, until the window closes or the settings end
// the run. Keyboard, mouse, touch and game controller events go to the engine's input (see SdlInput). F1
// opens and closes the settings' menu, F3 shows and hides the frame rate and time (and the render scale when
// below 100 %), F12 saves a screenshot. The automatic render scale follows the frames' wall-clock times,
// except in a scripted or replayed run and when screenshots are scheduled: there it stays at 100 %, so the
// pictures are the same each time.
// While the menu is open, and while the window is out of focus (if the settings say so), the game stands
// still; in a scripted run the menu's frames still count, so the script goes on and can close it.
// Every scheduled screenshot is traced ("screenshot": frame, file, and the traced objects' positions).
// Returns the program's exit status.
int runFrameLoop(Engine& engine, Renderer& renderer, const FrameLoopSettings& settings, std::ostream& err);

}  // namespace engine
