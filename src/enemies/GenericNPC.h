#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Gives a background character one of three standing poses ("pose" 1, 2 or 3), drawn anew each time it is
// enabled.
class GenericNPC : public engine::Component {
public:
    static constexpr int poseCount = 3;

    engine::Ref<engine::Animator> anim;

    void awake() override;
    void onEnable() override;

    static void describe(engine::TypeBuilder<GenericNPC>& t);
};

}  // namespace game
