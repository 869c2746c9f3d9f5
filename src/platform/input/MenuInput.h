#pragma once
#include <array>
#include <cstddef>

#include "platform/core/Engine.h"

namespace engine {

class EngineKeyboard;
class GamepadSource;

// The directions, the confirm press and the back press that screens and menus are worked with.
enum class MenuAction { Up, Down, Left, Right, Confirm, Back };
inline constexpr std::size_t menuActionCount = 6;

// Menu navigation from the keyboard and the pad, read beside the touch input so that it works while the
// game's controls are suspended: the arrows, or the pad's D-pad or moving stick pushed past half way, give
// the directions; Return, Space or the pad's South button confirm; Escape or the pad's Start or East button go
// back (a cutscene takes it as its skip). `pressed` is true on the frame an action starts, `released` on the frame
// it ends. Add it after the touch input and the engine's keyboard, whose frames it reads; without them it
// reads nothing.
class MenuInput : public EngineSystem {
public:
    static constexpr float stickThreshold = 0.5f;

    bool pressed(MenuAction action) const { return pressed_[index(action)]; }
    bool held(MenuAction action) const { return held_[index(action)]; }
    bool released(MenuAction action) const { return released_[index(action)]; }

    void beginFrame(Engine& engine) override;

private:
    static std::size_t index(MenuAction a) { return static_cast<std::size_t>(a); }
    void findDevices(Engine& engine);

    bool searched_ = false;
    EngineKeyboard* keyboard_ = nullptr;
    GamepadSource* pad_ = nullptr;
    std::array<bool, menuActionCount> held_{};
    std::array<bool, menuActionCount> pressed_{};
    std::array<bool, menuActionCount> released_{};
};

}  // namespace engine
