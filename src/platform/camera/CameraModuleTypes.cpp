/*
 * Enters the camera types in the global type registry under string names. Types used as fields go
 * in ahead of their users, as with CameraNoise, then FreeLookRig, then FreeLookCamera.
 */
#include "platform/camera/CameraModuleTypes.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraJolt.h"
#include "platform/camera/FreeLookCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/TypeRegistry.h"

namespace engine {

void registerCameraModuleTypes() {
    TypeRegistry& r = TypeRegistry::global();
    // These numbers repeat the enumerators' declared values, so a change to either enum has to be
    // made here as well.
    r.addEnum<CameraBlendDefinition::Style>("CameraBlendStyle", {{"Cut", 0}, {"EaseInOut", 1}});
    r.addEnum<VirtualCamera::BindingMode>("BindingMode", {{"LockToTarget", 0}, {"WorldSpace", 1}});
    r.add<CameraBlendDefinition>("CameraBlendDefinition");
    r.add<Lens>("Lens");
    r.add<CameraObstacles>("CameraObstacles");
    r.add<CameraJolt>("CameraJolt");
    r.add<AxisState>("AxisState");
    r.add<CameraNoise>("CameraNoise");
    r.add<FreeLookRig>("FreeLookRig");
    r.add<Camera>("Camera");
    r.add<CameraBrain>("CameraBrain");
    r.add<VirtualCameraBase>("VirtualCameraBase");
    r.add<VirtualCamera>("VirtualCamera");
    r.add<FreeLookCamera>("FreeLookCamera");
}

}  // namespace engine
