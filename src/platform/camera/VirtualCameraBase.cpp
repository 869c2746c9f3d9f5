#include "platform/camera/VirtualCameraBase.h"

#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void Lens::describe(TypeBuilder<Lens>& t) { t.field("fieldOfView", &Lens::fieldOfView); }

void VirtualCameraBase::awake() { system_ = engine().system<CameraSystem>(); }

void VirtualCameraBase::onEnable() {
    resetState();
    if (system_) system_->addCamera(*this);
}

void VirtualCameraBase::onDisable() {
    if (system_) system_->removeCamera(*this);
}

void VirtualCameraBase::describe(TypeBuilder<VirtualCameraBase>& t) {
    t.field("priority", &VirtualCameraBase::priority).field("follow", &VirtualCameraBase::follow)
        .field("lookAt", &VirtualCameraBase::lookAt).field("lens", &VirtualCameraBase::lens);
}

}  // namespace engine
