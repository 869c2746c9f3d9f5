/*
 * Switches all parts of a skin on or off together, skipping empty entries so that one does not
 * stop the rest.
 */
#include "customization/Skin.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void Skin::SetPartsActive(bool val) const {
    for (const auto& part : parts)
        if (part) part->setActive(val);
}

void Skin::describe(engine::TypeBuilder<Skin>& t) {
    t.field("parts", &Skin::parts).field("maxHealth", &Skin::maxHealth).field("meleeDamage", &Skin::meleeDamage)
        .field("beamDamage", &Skin::beamDamage);
}

}  // namespace game
