#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"

namespace engine {
class Image;
class SceneObject;
class Text;
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A hint on the HUD for one action of the controls: "Space  Jump" with a keyboard, "South  Jump" with a pad,
// from the live bindings, so a rebinding shows at once. It names the binding `action`, or without one the
// input that makes the virtual `key` an on-screen button presses (the car's brake is the jump binding's Space).
// It stands for an on-screen `button` and shows only while that button is active and `hiddenBy` is not, so
// the hints follow the HUD's modes (no jump while flying, none of the hero's own while he drives).
class KeyHint : public engine::Component {
public:
    std::string action;  // as the bindings name it: "jump", "punch", ...
    engine::KeyCode key = engine::KeyCode::None;
    std::string title;   // what the hint calls it: "Jump"
    engine::Ref<engine::SceneObject> button;
    engine::Ref<engine::SceneObject> hiddenBy;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> background;

    // The bound input's name for the device, or an empty string when the action has none there. On a pad a move
    // action names the moving stick's direction ("LeftStickUp"), which moves whatever buttons it has.
    static std::string boundName(const engine::TouchInput& input, const std::string& action, engine::InputDevice device);
    // The name of the input that makes the virtual `key` on the device: that of the binding whose key it is, or
    // on the keyboard the key itself while no binding takes it (it then reaches the game as it is); empty when
    // nothing makes it.
    static std::string boundKeyName(const engine::TouchInput& input, engine::KeyCode key, engine::InputDevice device);

    // Whether the hint shows this frame (its button is active); the column packs the shown ones.
    bool shown() const { return shown_; }

    void awake() override;
    void update() override;
    static void describe(engine::TypeBuilder<KeyHint>& t);

private:
    void refresh();

    bool shown_ = true;

    engine::TouchInput* input_ = nullptr;
    std::uint64_t shownVersion_ = ~0ull;
    engine::InputDevice shownDevice_ = engine::InputDevice::Touch;
};

}  // namespace game
