/*
 * Sends out a level's vehicles one by one and reports when the last is gone. awake links each car
 * to the level and switches it off; DeployCar starts a delayed routine that picks a path and sets
 * the next car going. TaskComplete then either deploys another or fires the final hook, with
 * carsDeployed serving as both the next index and the number sent.
 */
#include "levels/Level6.h"

#include "audio/AudioController.h"
#include "enemies/DestructableVehicle.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/splines/SplinePath.h"

namespace game {

using namespace engine;

void Level6::awake() {
    for (const Ref<DestructableVehicle>& car : cars) {
        if (!car) continue;
        car->level = this;
        car->object().setActive(false);
    }
}

void Level6::DeployCar() {
    if (carsDeployed >= static_cast<int>(cars.size())) return;
    if (paths.empty()) {
        engine().log().error("Level6 on '" + object().path() + "': no paths to send the cars along");
        return;
    }
    startRoutine(crDeployCar());
}

// The count is checked again after the wait: a second call during it must not send a car that is not there.
Routine Level6::crDeployCar() {
    co_await WaitForSeconds{deployDelay};
    if (carsDeployed >= static_cast<int>(cars.size())) co_return;
    // The index advances before use: with three paths and rr at 0, the cars take paths 1, 2, 0, 1.
    // A single path stays at 0.
    rr = rr + 1 >= static_cast<int>(paths.size()) ? 0 : rr + 1;
    if (DestructableVehicle* car = cars[static_cast<std::size_t>(carsDeployed)].get()) {
        // The path is handed over before the car is switched on and told to go.
        car->SetPath(paths[static_cast<std::size_t>(rr)].get());
        car->object().setActive(true);
        car->Go();
    }
    // An empty entry is counted too; otherwise the same slot would be tried on every later call.
    ++carsDeployed;
}

void Level6::TaskComplete() {
    // With three children, one car sent gives 3 != 1 and deploys another; at 3 == 3 the hook
    // fires. Without carsParent the hook fires at once.
    if (carsParent && carsParent->childCount() != carsDeployed)
        DeployCar();
    else
        onAllCarsDestroyed.invoke();
}

void Level6::Explode() {
    AudioController* audio = AudioController::audioControllerInstance.get();
    if (audio && audio->sfx_AudioSource && explode) audio->sfx_AudioSource->playOneShot(explode, explosionVolume);
}

void Level6::describe(TypeBuilder<Level6>& t) {
    t.base<LevelBase>()
        .field("cars", &Level6::cars).field("paths", &Level6::paths).field("carsParent", &Level6::carsParent).required()
        .field("onAllCarsDestroyed", &Level6::onAllCarsDestroyed).field("carsDeployed", &Level6::carsDeployed)
        .field("rr", &Level6::rr).field("explode", &Level6::explode);
    t.op("DeployCar", &Level6::DeployCar).op("Explode", &Level6::Explode);
}

}  // namespace game
