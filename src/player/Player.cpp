#include "player/Player.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void Player::TakeDamage(int dmg) { hp -= static_cast<float>(dmg); }

void Player::describe(engine::TypeBuilder<Player>& t) {
    t.field("hp", &Player::hp).field("maxHealth", &Player::maxHealth).field("damage", &Player::damage)
        .field("beamDamage", &Player::beamDamage);
}

}  // namespace game
