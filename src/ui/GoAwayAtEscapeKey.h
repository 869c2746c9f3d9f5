#pragma once
#include "platform/core/Component.h"

namespace engine {
class TouchInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Hides its scene object when Escape (the pad's Start) is let go. It reads the menu side of the touch input,
// so it works over a paused game too.
class GoAwayAtEscapeKey : public engine::Component {
public:
    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<GoAwayAtEscapeKey>& t);

private:
    engine::TouchInput* input_ = nullptr;
};

}  // namespace game
