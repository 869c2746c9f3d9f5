#pragma once
#include "platform/core/Component.h"
#include "platform/data/Assets.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The hero's fireball: flies straight along its forward axis at `speed`, damages the first enemy it touches
// and is gone at its first contact of any kind, or `lifeTime` seconds after its decay routine starts (the
// hero starts it on every fireball it makes). Its template gives it a trigger collider and a kinematic body.
class Projectile : public engine::Component {
public:
    float lifeTime = 5;
    float speed = 5;
    int damage = 0;
    engine::AssetRef<engine::Template> impactPrefab;  // the burst left where it strikes, if any

    engine::Routine CRDecay();
    // Starts the decay; the damage stays the template's.
    void Initialize(int dmg);

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<Projectile>& t);
};

}  // namespace game
