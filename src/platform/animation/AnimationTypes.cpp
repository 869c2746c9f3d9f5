/*
 * Makes the animation enums, components and asset loaders known to the global TypeRegistry and to
 * Assets in a single call.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/FullBodyBipedIK.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void registerAnimationTypes() {
    TypeRegistry& r = TypeRegistry::global();
    std::vector<std::pair<std::string, int>> bones;
    for (int i = 0; i < humanBoneCount; ++i) bones.emplace_back(std::string(humanBoneNames[i]), i);
    r.addEnum<HumanBone>("HumanBone", std::move(bones));
    // These numbers index the goals and the limb table in Animator.cpp, which lists the legs
    // first, so both must keep the same order.
    r.addEnum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", 0}, {"RightFoot", 1}, {"LeftHand", 2}, {"RightHand", 3}});
    r.add<Animator>("Animator");
    r.add<FullBodyBipedIK::Effector>("IKEffector");
    r.add<FullBodyBipedIK>("FullBodyBipedIK");
    Assets::addLoader<AnimationClip>(&AnimationClip::load);
    Assets::addLoader<Avatar>(&Avatar::load);
    Assets::addLoader<AnimatorController>(&AnimatorController::load);
}

}  // namespace engine
