#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Assets.h"

namespace engine {
class SceneObject;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class ProjectileMotion;

// Where the throwing challenge's balls appear: Spawn puts a new ball here, hanging still, and hands it to the
// launcher in aiming mode. The first ball comes before the first frame.
class Spwan : public engine::Component {
public:
    engine::AssetRef<engine::Template> balls;
    engine::Ref<engine::SceneObject> ballRef;
    engine::Ref<ProjectileMotion> projectileMotion;
    float spawnDelay = 5;
    float nextSpawnTime = 0;

    void start() override;
    void Spawn();
    bool ShouldSpawn() const;

    static void describe(engine::TypeBuilder<Spwan>& t);
};

}  // namespace game
