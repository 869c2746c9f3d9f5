#pragma once
#include "platform/core/Component.h"

namespace engine {
class HudNavigationSystem;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Points the HUD navigation markers at the hero, the car or the bike.
class HudManager : public engine::Component {
public:
    engine::Ref<engine::HudNavigationSystem> HudSystem;

    void useThis(engine::Transform* player);

    static void describe(engine::TypeBuilder<HudManager>& t);
};

}  // namespace game
