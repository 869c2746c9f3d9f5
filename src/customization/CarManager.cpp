/*
 * Makes two separate choices over the same carParent list. Enabling the component activates the
 * object of the configured car and deactivates the others, while a pick switches only the
 * CarController components and leaves the objects' active state alone. Both loops stop at the
 * first empty entry, so the order of the list matters.
 */
#include "customization/CarManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicles/CarController.h"

namespace game {

void CarManager::onEnable() {
    // With useAll set, the cars keep their active state and SelectedCarIndex is not updated.
    if (useAll) return;
    SelectedCarIndex = SelectCar;
    for (std::size_t i = 0; i < carParent.size(); ++i) {
        engine::SceneObject* car = carParent[i].get();
        if (!car) return;
        car->setActive(static_cast<int>(i) == SelectedCarIndex);
    }
}

void CarManager::selectedcar(engine::Transform* pickThis) {
    if (!pickThis) return;
    engine::SceneObject* picked = &pickThis->object();
    // This has to come before the loop, which disables the controller of each car that is not the
    // pick: an unlisted object would switch them all off.
    if (std::find(carParent.begin(), carParent.end(), picked) == carParent.end()) return;
    engine().log().info("----in list---------------");
    for (const auto& entry : carParent) {
        engine::SceneObject* car = entry.get();
        if (!car) return;
        engine::CarController* controller = car->getComponent<engine::CarController>();
        if (!controller) return;
        if (car == picked) {
            engine().log().info("----in list match index---------------");
            controller->setEnabled(true);
            selectedCar = controller;
        } else {
            controller->setEnabled(false);
        }
    }
}

void CarManager::describe(engine::TypeBuilder<CarManager>& t) {
    t.base<Vehicles>().field("SelectCar", &CarManager::SelectCar).field("carParent", &CarManager::carParent)
        .field("selectedCar", &CarManager::selectedCar).field("SelectedCarIndex", &CarManager::SelectedCarIndex)
        .field("useAll", &CarManager::useAll);
    t.op("selectedcar", &CarManager::selectedcar);
}

}  // namespace game
