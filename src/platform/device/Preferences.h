#pragma once
#include <functional>

#include "platform/core/Engine.h"
#include "platform/graphics/GroundShadow.h"
#include "platform/render/RenderScale.h"

namespace engine {

// The player's choices that belong to this desktop rather than to the game's progress: the display, the
// frame-rate counter, the shadows, the render scale and the camera's shake, subtitles and how the camera turns.
struct PlayerChoices {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool showFrameRate = false;
    ShadowQuality shadows = ShadowQuality::High;
    int renderScale = 100;  // a percentage, or autoRenderScale
    bool screenShake = true;
    bool subtitles = true;
    float cameraSensitivity = 1;
    bool invertX = false;
    bool invertY = false;
    bool operator==(const PlayerChoices&) const = default;
};

// Where menus read and change the player's desktop choices. The program puts in what its configuration file
// holds, and its listener applies every change at once and saves it; the window follows the display choices.
// Without a listener (tests, headless runs) a change is only kept here.
class Preferences : public EngineSystem {
public:
    using Listener = std::function<void(const PlayerChoices&)>;

    const PlayerChoices& choices() const { return choices_; }
    // Puts in choices made elsewhere (the configuration file, the controls menu) without telling the listener.
    void load(const PlayerChoices& choices) { choices_ = choices; }
    void change(const std::function<void(PlayerChoices&)>& edit) {
        edit(choices_);
        if (listener_) listener_(choices_);
    }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The front end's menu of key and button bindings, opened over the game; only the window has one.
    bool hasControlsMenu() const { return static_cast<bool>(openControlsMenu_); }
    void openControlsMenu() {
        if (openControlsMenu_) openControlsMenu_();
    }
    void setControlsMenuOpener(std::function<void()> open) { openControlsMenu_ = std::move(open); }

private:
    PlayerChoices choices_;
    Listener listener_;
    std::function<void()> openControlsMenu_;
};

}  // namespace engine
