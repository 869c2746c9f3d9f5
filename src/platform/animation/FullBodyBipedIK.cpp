/*
 * Passes the targets and weights of four limb effectors to the Animator on the same object, which
 * does the solving. The Animator is looked up once in awake(), and the goals are set anew in each
 * IK callback, so a moving target is followed.
 */
#include "platform/animation/FullBodyBipedIK.h"

#include "platform/animation/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

FullBodyBipedIK::Effector& FullBodyBipedIK::effector(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return leftFoot;
        case AvatarIKGoal::RightFoot: return rightFoot;
        case AvatarIKGoal::LeftHand: return leftHand;
        case AvatarIKGoal::RightHand: break;
    }
    // RightHand breaks out of the switch to end here, so a value outside the enum also gets a
    // valid reference.
    return rightHand;
}

void FullBodyBipedIK::awake() { animator_ = getComponent<Animator>(); }

void FullBodyBipedIK::onAnimatorIK(int) {
    if (!animator_) return;
    for (int i = 0; i < avatarIKGoalCount; ++i) {
        const auto goal = static_cast<AvatarIKGoal>(i);
        const Effector& e = effector(goal);
        // An effector without a target writes nothing, not even a zero weight, so goals set by
        // other code for that limb are left alone.
        if (!e.target) continue;
        animator_->setIKPosition(goal, e.target->position());
        animator_->setIKPositionWeight(goal, e.positionWeight);
        animator_->setIKRotation(goal, e.target->rotation());
        animator_->setIKRotationWeight(goal, e.rotationWeight);
    }
}

void FullBodyBipedIK::Effector::describe(TypeBuilder<Effector>& t) {
    t.field("target", &Effector::target).field("positionWeight", &Effector::positionWeight)
        .field("rotationWeight", &Effector::rotationWeight);
}

void FullBodyBipedIK::describe(TypeBuilder<FullBodyBipedIK>& t) {
    t.field("leftFoot", &FullBodyBipedIK::leftFoot).field("rightFoot", &FullBodyBipedIK::rightFoot)
        .field("leftHand", &FullBodyBipedIK::leftHand).field("rightHand", &FullBodyBipedIK::rightHand);
}

}  // namespace engine
