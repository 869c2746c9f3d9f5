#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class FullBodyBipedIK;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Puts a character's hands on IK targets while it is enabled, and takes them off when disabled.
class StateIK : public engine::Component {
public:
    engine::Ref<engine::Transform> leftHand;
    engine::Ref<engine::Transform> rightHand;
    bool effectPosition = false;
    bool effectRotation = false;
    engine::Ref<engine::FullBodyBipedIK> fullBodyBipedIK;

    void onEnable() override { SetEffector(true); }
    void onDisable() override { SetEffector(false); }
    void SetEffector(bool state);

    static void describe(engine::TypeBuilder<StateIK>& t);

private:
    int weight = 0;
};

}  // namespace game
