#pragma once
#include <array>

#include "platform/animation/HumanBone.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Animator;
template <class T>
class TypeBuilder;

// Effectors on a humanoid's hands and feet: during each IK pass of the object's Animator every effector
// with a target pulls its limb's end to the target's position and turns it to the target's rotation, by
// its weights. Each limb is solved by the animator's two-bone IK (elbows bend back, knees forward).
class FullBodyBipedIK : public Component {
public:
    struct Effector {
        Ref<Transform> target;
        float positionWeight = 0;
        float rotationWeight = 0;
        static void describe(TypeBuilder<Effector>& t);
    };
    Effector leftFoot, rightFoot, leftHand, rightHand;

    Effector& effector(AvatarIKGoal goal);

    void awake() override;
    void onAnimatorIK(int layer) override;

    static void describe(TypeBuilder<FullBodyBipedIK>& t);

private:
    Animator* animator_ = nullptr;
};

}  // namespace engine
