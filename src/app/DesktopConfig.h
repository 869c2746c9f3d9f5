#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/Controls.h"
#include "platform/device/Preferences.h"
#include "platform/graphics/GroundShadow.h"

namespace app {

// How the game sits on this desktop: kept in a configuration file of its own, apart from the game's
// stored settings, because it belongs to the machine rather than to the player's progress.
struct DesktopConfig {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool showFrameRate = false;
    engine::ShadowQuality shadows = engine::ShadowQuality::High;
    int renderScale = 100;  // per cent of the window's sides the 3D view is drawn at, or engine::autoRenderScale
    bool screenShake = true;  // the camera shakes on big hits and explosions
    bool pauseOnFocusLoss = true;
    bool subtitles = true;  // cutscene subtitles
    ControlsConfig controls;
    bool operator==(const DesktopConfig&) const = default;
};

// $XDG_CONFIG_HOME/skyline-guardian/config.json, or ~/.config/skyline-guardian/config.json; empty when
// neither variable gives an absolute folder.
std::filesystem::path defaultConfigFile();

// Reads the file:
//   {"display": {"resolution": "1280x720", "fullscreen": false, "vsync": true, "frameRate": false,
//                "shadows": "high", "renderScale": 100, "screenShake": true}, "pauseOnFocusLoss": true,
//    "subtitles": true,
//    "controls": {...}}
// (the controls as `readControls` reads them). A missing file gives the defaults. Each problem is reported on
// `err` naming the file and the key, and that key keeps its default; a file that is not JSON gives the
// defaults altogether.
DesktopConfig loadDesktopConfig(const std::filesystem::path& file, std::ostream& err);

// Writes every setting to `file`, making its folder; false, with the reason on `err`, when it cannot.
bool saveDesktopConfig(const std::filesystem::path& file, const DesktopConfig& config, std::ostream& err);

// "high", "low" or "off".
std::optional<engine::ShadowQuality> parseShadowQuality(const std::string& text);
std::string shadowQualityName(engine::ShadowQuality quality);

// "auto", or a whole percentage from 50 to 100 (`engine::autoRenderScale` for auto).
std::optional<int> parseRenderScale(const std::string& text);
std::string renderScaleName(int scale);

// The player's choices as the game's menus see them: the file's display, frame-rate counter, shadows, render
// scale, screen
// shake and subtitles, and the look of `controls` (the running ones).
engine::PlayerChoices playerChoices(const DesktopConfig& config, const ControlsConfig& controls);

// "1280x720" as width and height, each from 1 to 16384.
std::optional<std::pair<int, int>> parseResolution(const std::string& text);

}  // namespace app
