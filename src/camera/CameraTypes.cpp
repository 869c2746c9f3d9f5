/*
 * Registers the camera manager and the camera focus shot with the global type registry under their
 * class names.
 */
#include "camera/CameraTypes.h"

#include "camera/CameraFocus.h"
#include "camera/CameraManager.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerCameraTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<CameraManager>("CameraManager");
    r.add<CameraFocus>("CameraFocus");
}

}  // namespace game
