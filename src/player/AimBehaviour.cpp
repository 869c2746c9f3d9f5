/*
 * Runs the hero's aim mode across three passes. update() handles the toggle key and gathers look
 * input per frame, LocalFixedUpdate() turns the hero and the aim pivot by what was gathered, and
 * onAnimatorIK() bends spine and chest on top of the animated pose. The passes share `aiming`, the
 * pitch v and yawOwed_. The bend also needs the rest rotations that findBones() records in
 * start().
 */
#include "player/AimBehaviour.h"

#include <algorithm>

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/TouchInput.h"
#include "player/BasicBehaviour.h"
#include "ui/UIManager.h"

namespace game {

using engine::HumanBone;
using engine::Quat;
using engine::math::euler;

namespace {
constexpr engine::KeyCode aimKey = engine::KeyCode::End;
// The spine faces this far to the hero's right of its facing, so the shoulders square up to the aim.
constexpr float spineTwist = 28;
constexpr float lookFrameTime = 1.0f / 60;  // the frame time the look input is tuned at
}  // namespace

void AimBehaviour::awake() {
    GenericBehaviour::awake();
    input_ = engine().system<engine::TouchInput>();
    animator_aim_ = engine::Animator::stringToHash("Aim");
}

void AimBehaviour::start() {
    if (behaviour) behaviour->SubscribeBehaviour(this);
    findBones();
}

void AimBehaviour::findBones() {
    engine::Animator* animator = behaviour ? behaviour->GetAnimator() : nullptr;
    if (!animator) return;
    hips = animator->getBoneTransform(HumanBone::Hips);
    spine = animator->getBoneTransform(HumanBone::Spine);
    chest = animator->getBoneTransform(HumanBone::Chest);
    if (!hips || !spine || !chest) {
        // The bones are kept all together or not at all; onAnimatorIK() skips its work when they
        // are null.
        hips = spine = chest = nullptr;
        return;
    }
    engine::Transform* root = hips->parent();
    // A rig with an extra bone between the hips and the spine: that bone carries the spine.
    if (spine->parent() != hips) {
        // Moves both references one bone down, so hips is again the spine's direct parent, as the
        // conversion to local space in onAnimatorIK() requires.
        root = hips.get();
        hips = spine->parent();
    }
    // When the root is the hero's own transform it counts as unrotated, since onAnimatorIK()
    // already starts from the hero's yaw.
    initialRootRotation = (!root || root == &transform()) ? engine::Vec3{0, 0, 0} : root->localEulerAngles();
    initialHipsRotation = hips->localEulerAngles();
    initialSpineRotation = spine->localEulerAngles();
    initialChestRotation = chest->localEulerAngles();
}

void AimBehaviour::update() {
    if (!behaviour) return;
    if (input_ && input_->getKeyDown(aimKey) && !behaviour->IsOverriding() &&
        !behaviour->GetTempLockStatus(behaviour->GetDefaultBehaviour()))
        toggle();
    // Aiming holds only while this behaviour is current, even in the frame the HUD was just switched.
    aiming = aiming && behaviour->IsCurrentBehaviour(behaviourCode);
    if (engine::Animator* animator = behaviour->GetAnimator()) animator->setBool(animator_aim_, aiming);
    if (aiming && input_) {
        v += input_->getAxis(engine::Axis::MouseY);
        h = input_->getAxis(engine::Axis::MouseX);
        // No deltaTime here, because h is already an amount per frame. With a fixed step of 0.02
        // s, an h of 2 adds about 1.67 degrees; 60 such frames make 100 degrees, or 2 for each of
        // 50 steps.
        yawOwed_ += h * lookFrameTime / time().fixedDeltaTime;
    } else {
        // Drops any turn still owed, so it cannot swing the hero when aiming resumes.
        yawOwed_ = 0;
    }
}

void AimBehaviour::toggle() {
    // Flips switchedOn_ rather than `aiming`, which update() may have cleared while the HUD and
    // camera were still switched to aiming.
    switchedOn_ = !switchedOn_;
    aiming = switchedOn_;
    behaviour->UnlockTempBehaviour(behaviour->GetDefaultBehaviour());
    if (aiming) {
        behaviour->RegisterBehaviour(behaviourCode);
    } else {
        v = 0;
        behaviour->UnregisterBehaviour(behaviourCode);
        if (aimer) aimer->setLocalRotation(Quat(1, 0, 0, 0));
    }
    if (GameManager* hub = GameManager::instance.get()) {
        if (UIManager* hud = hub->uIManager.get()) hud->EnableAimMode(aiming);
        if (CameraManager* cameras = hub->cameraManager.get()) cameras->AimState(aiming);
    }
    if (shootButton) shootButton->setActive(aiming);
}

void AimBehaviour::LocalFixedUpdate() {
    Rotate();
    standStill();
}

void AimBehaviour::Rotate() {
    transform().rotate(engine::Vec3{0, yawOwed_, 0}, engine::Space::Self);
    // Cleared once turned, so a second physics step before the next update() does not repeat the
    // turn.
    yawOwed_ = 0;
    v = std::clamp(v, minVerticalAngle, maxVerticalAngle);
    if (aimer) aimer->setLocalRotation(euler(-v, 0, 0));
}

void AimBehaviour::onAnimatorIK(int) {
    if (!aiming || !hips || !spine || !chest || !behaviour || !behaviour->cameraTransform) return;
    engine::Animator* animator = behaviour->GetAnimator();
    if (!animator) return;
    targetRot = euler(0, transform().eulerAngles().y + spineTwist, 0);
    // The hero's twisted yaw followed by the rest rotations from root to spine gives the spine's
    // world rotation; the inverse of the hips' rotation below makes it local.
    targetRot = targetRot * euler(initialRootRotation) * euler(initialHipsRotation) * euler(initialSpineRotation);
    animator->setBoneLocalRotation(HumanBone::Spine, glm::inverse(hips->rotation()) * targetRot);
    // Rebuilding a rotation from the camera's forward alone drops any roll before the pitch is
    // read. That pitch then tips the chest about the hero's right axis, on top of the spine's
    // rotation and the chest's own rest rotation.
    xCamRot = engine::math::eulerAngles(engine::math::lookRotation(behaviour->cameraTransform->forward())).x;
    targetRot = engine::math::angleAxis(xCamRot, transform().right()) * spine->rotation() * euler(initialChestRotation);
    animator->setBoneLocalRotation(HumanBone::Chest, glm::inverse(spine->rotation()) * targetRot);
}

void AimBehaviour::describe(engine::TypeBuilder<AimBehaviour>& t) {
    t.field("maxVerticalAngle", &AimBehaviour::maxVerticalAngle)
        .field("minVerticalAngle", &AimBehaviour::minVerticalAngle).field("shootButton", &AimBehaviour::shootButton)
        .field("aimer", &AimBehaviour::aimer);
}

}  // namespace game
