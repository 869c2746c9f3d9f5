#include "camera/CameraTypes.h"

#include "camera/CameraManager.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerCameraTypes() { engine::TypeRegistry::global().add<CameraManager>("CameraManager"); }

}  // namespace game
