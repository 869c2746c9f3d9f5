/*
 * Fills the global type registry with the engine's component types, so that data files can name
 * them. Transform is registered here directly, and each engine module then adds its own types
 * through one function.
 */
#include "platform/data/EngineTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioModuleTypes.h"
#include "platform/camera/CameraModuleTypes.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/timeline/TimelineTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/splines/SplineTypes.h"
#include "platform/ui/Ui.h"
#include "platform/vehicles/VehicleTypes.h"

namespace engine {

void registerEngineTypes() {
    TypeRegistry& r = TypeRegistry::global();
    // Transform is the first type added, so finding it means an earlier call has been through
    // here. Without this test, a second call would run all the module functions again.
    if (r.find("Transform")) return;
    // Hooks switch objects on and off through their transforms.
    TypeBuilder<Transform>(r.add<Transform>("Transform")).op("SetActive", &Transform::setObjectActive);
    registerUiTypes();
    registerCameraModuleTypes();
    registerVehicleTypes();
    registerHudNavigationTypes();
    registerInputTypes();
    registerNavigationTypes();
    registerTweenTypes();
    registerAnimationTypes();
    registerAudioModuleTypes();
    registerPhysicsTypes();
    registerGraphicsTypes();
    registerTimelineTypes();
    registerSplineTypes();
}

}  // namespace engine
