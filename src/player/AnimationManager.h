#pragma once
#include "platform/core/Component.h"

namespace engine {
class Animator;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The animation side of the keyboard-driven set: the floats "Horizontal" and "Vertical".
class AnimationManager : public engine::Component {
public:
    engine::Ref<engine::Animator> playerAnimator;
    int horizontal = 0;  // hash of "Horizontal"
    int vertical = 0;    // hash of "Vertical"

    void awake() override;

    // "Horizontal" := inputHorizontal; "Vertical" := 1 sprinting, else 0.5 above 0.1, else inputVertical;
    // both damped over 0.1 s.
    void HandleAnimationState(float inputHorizontal, float inputVertical, bool isSprint);

    static void describe(engine::TypeBuilder<AnimationManager>& t);
};

}  // namespace game
