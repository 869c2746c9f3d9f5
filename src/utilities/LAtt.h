#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Eases a character's head (and a little of its body and eyes) towards a look-at point in the animator's
// IK pass: the look turns at most one full turn a second, and the look-at fades in over `lookAtHeatTime`
// and out over `lookAtCoolTime` as `looking` is switched. With `lookAtTarget` set the point follows that
// object; otherwise it is `lookAtTargetPosition`, kept at the head's height.
class LAtt : public engine::Component {
public:
    engine::Ref<engine::Transform> head;
    engine::Vec3 lookAtTargetPosition{0, 0, 0};
    float lookAtCoolTime = 0.2f;
    float lookAtHeatTime = 0.2f;
    bool looking = true;
    engine::Ref<engine::Transform> lookAtTarget;

    float weight() const { return lookAtWeight; }

    void start() override;
    void onAnimatorIK(int layer) override;

    static void describe(engine::TypeBuilder<LAtt>& t);

private:
    engine::Vec3 lookAtPosition{0, 0, 0};
    engine::Animator* animator = nullptr;
    float lookAtWeight = 0;
};

}  // namespace game
