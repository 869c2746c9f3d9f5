/*
 * Turns keyboard and gamepad state into menu actions once per frame. beginFrame gathers the
 * actions either device holds now and compares them with those held the frame before, which marks
 * an action pressed or released for a single frame.
 */
#include "platform/input/MenuInput.h"

#include "platform/input/EngineKeyboard.h"
#include "platform/input/GamepadSource.h"
#include "platform/input/TouchInput.h"

namespace engine {

void MenuInput::findDevices(Engine& engine) {
    // Set even if nothing is found, so beginFrame does not search again and a device added later
    // goes unnoticed.
    searched_ = true;
    keyboard_ = engine.system<EngineKeyboard>();
    if (TouchInput* input = engine.system<TouchInput>()) pad_ = input->source<GamepadSource>();
}

void MenuInput::beginFrame(Engine& engine) {
    if (!searched_) findDevices(engine);
    std::array<bool, menuActionCount> now{};
    auto key = [&](KeyCode k) { return keyboard_ && keyboard_->getKey(k); };
    now[index(MenuAction::Up)] = key(KeyCode::UpArrow);
    now[index(MenuAction::Down)] = key(KeyCode::DownArrow);
    now[index(MenuAction::Left)] = key(KeyCode::LeftArrow);
    now[index(MenuAction::Right)] = key(KeyCode::RightArrow);
    now[index(MenuAction::Confirm)] = key(KeyCode::Return) || key(KeyCode::Space);
    now[index(MenuAction::Back)] = key(KeyCode::Escape);
    if (pad_) {
        const GamepadButtons& buttons = pad_->polledButtons();
        auto button = [&](GamepadButton b) { return buttons.test(static_cast<std::size_t>(b)); };
        const Vec2 stick = pad_->polledMoveStick();
        // Combined with |=, so the pad adds to what the keyboard holds and never clears it.
        now[index(MenuAction::Up)] |= button(GamepadButton::DPadUp) || stick.y > stickThreshold;
        now[index(MenuAction::Down)] |= button(GamepadButton::DPadDown) || stick.y < -stickThreshold;
        now[index(MenuAction::Left)] |= button(GamepadButton::DPadLeft) || stick.x < -stickThreshold;
        now[index(MenuAction::Right)] |= button(GamepadButton::DPadRight) || stick.x > stickThreshold;
        now[index(MenuAction::Confirm)] |= button(GamepadButton::South);
        now[index(MenuAction::Back)] |= button(GamepadButton::Start) || button(GamepadButton::East);
    }
    // Edges belong to actions, not keys: Space pressed while Return is held gives no second
    // Confirm. held_ changes last because both edges need its old value.
    for (std::size_t a = 0; a < menuActionCount; ++a) {
        pressed_[a] = now[a] && !held_[a];
        released_[a] = !now[a] && held_[a];
        held_[a] = now[a];
    }
}

}  // namespace engine
