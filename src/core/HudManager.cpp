/*
 * Points the HUD navigation at the object to follow and at the camera that goes with it. For a
 * transform tagged Player or Bike that is the main camera, otherwise the car camera reached
 * through the GameManager's camera manager.
 */
#include "core/HudManager.h"

#include "camera/CameraManager.h"
#include "core/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/data/TypeRegistry.h"
#include "platform/hudnav/HudNavigationSystem.h"
#include "platform/vehicles/CarCamera.h"

namespace game {

using namespace engine;

void HudManager::useThis(Transform* player) {
    if (!HudSystem || !player) return;
    HudSystem->playerTransform = player;
    if (player->object().compareTag("Player") || player->object().compareTag("Bike")) {
        HudSystem->playerCamera = Camera::main(engine());
        return;
    }
    // If a link here is missing, the HUD keeps its previous camera.
    GameManager* hub = GameManager::instance.get();
    if (hub && hub->cameraManager && hub->cameraManager->carCamera)
        HudSystem->playerCamera = hub->cameraManager->carCamera->camera();
}

void HudManager::describe(TypeBuilder<HudManager>& t) {
    t.field("HudSystem", &HudManager::HudSystem).op("useThis", &HudManager::useThis);
}

}  // namespace game
