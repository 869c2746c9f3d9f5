#pragma once
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// The hero as a combatant: health, damage taken and dealt, beam, fireball and carrying a citizen.
class Player : public engine::Component {
public:
    float hp = 100;
    float maxHealth = 100;
    int damage = 5;
    int beamDamage = 1;

    void TakeDamage(int dmg);

    static void describe(engine::TypeBuilder<Player>& t);
};

}  // namespace game
