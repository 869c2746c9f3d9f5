#pragma once
#include <vector>

#include "levels/LevelBase.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Routine.h"
#include "platform/data/Assets.h"

namespace engine {
class SplinePath;
class Transform;
}  // namespace engine

namespace game {

class DestructableVehicle;

// The car-chase mission: its vehicles wait switched off and are sent out one at a time, each 2 s after the
// call that deploys it, on the paths in turn; each destruction sends the next, and the last expected one
// (`carsParent` has one child per vehicle) fires `onAllCarsDestroyed`.
class Level6 : public LevelBase {
public:
    static constexpr float deployDelay = 2;
    static constexpr float explosionVolume = 0.5f;

    std::vector<engine::Ref<DestructableVehicle>> cars;
    std::vector<engine::Ref<engine::SplinePath>> paths;
    engine::Ref<engine::Transform> carsParent;
    engine::EventHook onAllCarsDestroyed;
    int carsDeployed = 0;
    int rr = 0;
    engine::AssetRef<engine::AudioClip> explode;

    // Takes the place of the level's own creation step: goals and enemy groups are left as they are.
    void awake() override;
    void TaskComplete() override;
    void DeployCar();
    void Explode();

    static void describe(engine::TypeBuilder<Level6>& t);

private:
    engine::Routine crDeployCar();
};

}  // namespace game
