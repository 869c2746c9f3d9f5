/*
 * Drives the object's transform and its Camera from whichever virtual camera it is handed. show
 * notices a change of camera, lets startBlend record where the view stands, then mixes that fixed
 * start with the new camera's current pose until the time is up.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCameraBase.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void CameraBrain::awake() {
    system_ = engine().system<CameraSystem>();
    camera_ = getComponent<Camera>();
}

void CameraBrain::onEnable() {
    // Forgetting the earlier camera makes the next one appear without a blend.
    active_.reset();
    showing_ = false;
    blending_ = false;
    if (system_) system_->addBrain(*this);
}

void CameraBrain::onDisable() {
    if (system_) system_->removeBrain(*this);
}

void CameraBrain::show(VirtualCameraBase* live, float deltaTime) {
    if (live != active_.get()) {
        active_.reset(live);
        if (live && showing_) startBlend();
    }
    // With no live camera the last view stays, and showing_ too, so the next camera blends from
    // there.
    if (!live) return;
    CameraPose pose = live->pose();
    if (blending_) {
        blendElapsed_ += deltaTime;
        const float t = blendElapsed_ / blend_.time;
        // With a time of 2 and a first frame of 0.5 s, t is 0.25 and the eased weight 0.156.
        pose = blendPoses(blendFrom_, pose, blendWeight(blend_.style, t));
        blending_ = t < 1;
    }
    apply(pose);
    showing_ = true;
}

void CameraBrain::startBlend() {
    blend_ = defaultBlend;
    // A cut, a zero time or a nonsense time all mean: show the new camera at once.
    blending_ = blend_.style != CameraBlendDefinition::Style::Cut && blend_.time > 0;
    // Read from the transform, so a switch in mid-blend goes on from the half-blended view without
    // a jump.
    blendFrom_ = currentPose();
    blendElapsed_ = 0;
}

CameraPose CameraBrain::currentPose() const {
    const Transform& t = transform();
    return {t.position(), t.rotation(), camera_ ? camera_->fieldOfView : 60.0f};
}

void CameraBrain::apply(const CameraPose& pose) {
    transform().setPositionAndRotation(pose.position, pose.rotation);
    if (camera_) camera_->fieldOfView = pose.fieldOfView;
}

void CameraBrain::describe(TypeBuilder<CameraBrain>& t) { t.field("defaultBlend", &CameraBrain::defaultBlend); }

}  // namespace engine
