#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class MenuInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Clicks `button` when Escape (the pad's Start or East) is let go while its scene object is shown, so a
// screen's Back button and the back key leave it the same way, with every binding of the button.
class ClickAtEscapeKey : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<ClickAtEscapeKey>& t);

private:
    engine::MenuInput* input_ = nullptr;
};

}  // namespace game
