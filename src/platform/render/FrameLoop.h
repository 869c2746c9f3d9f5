#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace engine {

class Engine;
class OverlayMenu;
class Renderer;

struct FrameLoopSettings {
    bool pauseOnFocusLoss = true;
    std::optional<long long> frames;    // end after this many frames
    std::filesystem::path screenshot;   // when set: saved after frame `screenshotFrame`, which ends the loop
    long long screenshotFrame = 1;
    std::filesystem::path screenshotFolder;  // where F12 saves
    OverlayMenu* menu = nullptr;             // opened and closed by F1 when set
};

// Runs the engine in real time, one frame per displayed frame, until the window closes or the settings end
// the run. Keyboard, mouse, touch and game controller events go to the engine's input (see SdlInput). F1
// opens and closes the settings' menu, F3 shows and hides the frame rate, F12 saves a screenshot. While the
// menu is open, and while the window is out of focus (if the settings say so), the game stands still.
// Returns the program's exit status.
int runFrameLoop(Engine& engine, Renderer& renderer, const FrameLoopSettings& settings, std::ostream& err);

}  // namespace engine
