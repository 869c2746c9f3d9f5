/*
 * Turns one on/off state into a weight of 1 or 0 and writes it to both hand effectors. Enabling
 * and disabling the component call SetEffector(), and it is also registered by name.
 */
#include "utilities/StateIK.h"

#include "platform/animation/FullBodyBipedIK.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

void StateIK::SetEffector(bool state) {
    weight = state ? 1 : 0;
    if (!fullBodyBipedIK) return;
    auto place = [&](const Ref<Transform>& hand, FullBodyBipedIK::Effector& effector) {
        // A hand without a target leaves its effector untouched.
        if (!hand) return;
        effector.target = hand;
        // With the flag off the effector's weight is not written at all, so it keeps its earlier
        // value.
        if (effectPosition) effector.positionWeight = static_cast<float>(weight);
        if (effectRotation) effector.rotationWeight = static_cast<float>(weight);
    };
    place(leftHand, fullBodyBipedIK->leftHand);
    place(rightHand, fullBodyBipedIK->rightHand);
}

void StateIK::describe(TypeBuilder<StateIK>& t) {
    t.field("leftHand", &StateIK::leftHand).field("rightHand", &StateIK::rightHand)
        .field("effectPosition", &StateIK::effectPosition).field("effectRotation", &StateIK::effectRotation)
        .field("fullBodyBipedIK", &StateIK::fullBodyBipedIK);
    t.op("SetEffector", &StateIK::SetEffector);
}

}  // namespace game
