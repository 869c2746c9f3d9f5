#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/data/Assets.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The bullet enemies fire: flies straight along its forward axis at `speed`, hurts the hero it touches by
// `damage` and is gone at its first trigger contact of any kind, or `lifeTime` seconds after its first frame.
// Its template gives it a trigger collider and a kinematic body, and the sound of a hit on the hero.
class EnemyProjectile : public engine::Component {
public:
    float lifeTime = 5;
    float speed = 5;
    int damage = 0;
    engine::AssetRef<engine::AudioClip> hitSound;

    // Starts another lifetime count; the damage stays the template's.
    void Initialize(int dmg);

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<EnemyProjectile>& t);

private:
    engine::Routine lifetime();
};

}  // namespace game
