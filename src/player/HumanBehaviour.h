#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

namespace engine {
class Animator;
struct Sprite;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class ActionCharge;

// A character that speaks or acts: its name and picture for conversations, its resting action and the
// animation state an action last played on it.
class HumanBehaviour : public engine::Component {
public:
    std::string playerName;
    engine::AssetRef<engine::Sprite> playerImage;
    engine::Ref<ActionCharge> defaultChargeAction;
    std::string defaultAction = "none";
    engine::Animator* animator = nullptr;

    void awake() override;

    static void describe(engine::TypeBuilder<HumanBehaviour>& t);
};

}  // namespace game
