#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Spins a HUD graphic while it is shown: turns it to `rot` over two seconds, again and again from where it
// started.
class UIRotate : public engine::Component {
public:
    engine::Vec3 rot{0, 0, 0};
    engine::Tween tween;

    void onEnable() override;
    void onDisable() override;

    static void describe(engine::TypeBuilder<UIRotate>& t);
};

}  // namespace game
