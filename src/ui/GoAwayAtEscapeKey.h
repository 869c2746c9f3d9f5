#pragma once
#include "platform/core/Component.h"

namespace engine {
class MenuInput;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Hides its scene object when Escape (the pad's Start or East) is let go. It reads MenuInput, so it works over a
// paused game too.
class GoAwayAtEscapeKey : public engine::Component {
public:
    void awake() override;
    void update() override;

    static void describe(engine::TypeBuilder<GoAwayAtEscapeKey>& t);

private:
    engine::MenuInput* input_ = nullptr;
};

}  // namespace game
