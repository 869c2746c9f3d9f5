#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "player/GenericBehaviour.h"

namespace engine {
class SceneObject;
class TouchInput;
class Transform;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The hero's aim mode, toggled by key End: the HUD shows the crosshair and the shoot button, the aim camera
// takes over, the look axes turn the hero and pitch the aim pivot, and the inverse-kinematics pass twists the
// upper body toward the aim.
//
// The look input is a per-frame amount tuned at 60 frames a second, where a "Mouse X" of x turns the hero x
// degrees per physics step. What arrives between two physics steps is added up and turned at the next one, so
// the same motion turns the hero as far at any frame rate.
class AimBehaviour : public GenericBehaviour {
public:
    bool aiming = false;
    float v = 0;
    float h = 0;
    engine::Ref<engine::Transform> hips;
    engine::Ref<engine::Transform> spine;
    engine::Ref<engine::Transform> chest;
    engine::Vec3 initialRootRotation{0, 0, 0};
    engine::Vec3 initialHipsRotation{0, 0, 0};
    engine::Vec3 initialSpineRotation{0, 0, 0};
    engine::Vec3 initialChestRotation{0, 0, 0};
    float maxVerticalAngle = 30;
    float minVerticalAngle = -60;
    engine::Ref<engine::SceneObject> shootButton;
    engine::Ref<engine::Transform> aimer;
    engine::Quat targetRot{1, 0, 0, 0};
    float xCamRot = 0;

    bool IsAiming() const { return aiming; }
    void Rotate();

    void awake() override;
    void start() override;
    void update() override;
    void LocalFixedUpdate() override;
    void onAnimatorIK(int layerIndex) override;

    static void describe(engine::TypeBuilder<AimBehaviour>& t);

private:
    void findBones();
    void toggle();

    engine::TouchInput* input_ = nullptr;
    int animator_aim_ = 0;
    // What the last toggle switched the HUD, the camera and the shoot button to. It differs from `aiming` after
    // a toggle that another current behaviour cancelled; the next press then switches them back.
    bool switchedOn_ = false;
    float yawOwed_ = 0;  // degrees of look input not yet turned
};

}  // namespace game
