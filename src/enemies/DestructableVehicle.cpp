/*
 * Passes driving orders on to the path follower and turns destruction into a sequence that runs
 * once: halt, report to the level, switch off after a delay. The level has to be set before
 * Destroyed is called, or the report goes to no one. Without a follower the driving orders do
 * nothing.
 */
#include "enemies/DestructableVehicle.h"

#include "levels/LevelBase.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/splines/SplineFollower.h"
#include "platform/splines/SplinePath.h"

namespace game {

using namespace engine;

void DestructableVehicle::SetPath(SplinePath* path) {
    if (spline) spline->SetPath(path);
}

void DestructableVehicle::Go() {
    if (spline) spline->Resume();
}

void DestructableVehicle::Stop() {
    if (spline) spline->Pause(0);
}

void DestructableVehicle::SetLevel(LevelBase* l) { level = l; }

// A vehicle without a level is still stopped and removed; there is just no one to tell.
void DestructableVehicle::Destroyed() {
    if (destroyed) return;
    Stop();
    if (level) level->TaskComplete();
    destroyed = true;
    startRoutine(removal());
}

Routine DestructableVehicle::removal() {
    co_await WaitForSeconds{removalDelay};
    // The object is deactivated rather than destroyed, so its destroyed flag remains and a later
    // Destroyed call still returns early.
    object().setActive(false);
}

void DestructableVehicle::describe(TypeBuilder<DestructableVehicle>& t) {
    t.field("spline", &DestructableVehicle::spline).field("level", &DestructableVehicle::level)
        .field("destroyed", &DestructableVehicle::destroyed);
    t.op("SetPath", &DestructableVehicle::SetPath).op("Go", &DestructableVehicle::Go)
        .op("Stop", &DestructableVehicle::Stop).op("SetLevel", &DestructableVehicle::SetLevel)
        .op("Destroyed", &DestructableVehicle::Destroyed);
}

}  // namespace game
