/*
 * Dresses a character by switching part objects and copies the worn skin's combat values to the
 * player, if one is linked. Select() only turns the stored index into a valid one; Select(int)
 * does the work for both.
 */
#include "customization/CustomizableCharacter.h"

#include <string>

#include "customization/PlayerShop.h"
#include "customization/SkinKeys.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "player/Player.h"

namespace game {

void CustomizableCharacter::Select() {
    const int stored = engine().settings().getInt(selectedSkinKey, 0);
    if (stored < 0 || stored >= static_cast<int>(skins.size())) {
        engine().log().warning(object().path() + ": stored skin " + std::to_string(stored) + " is not one of its " +
                               std::to_string(skins.size()) + " skins; wearing skin 0");
        // With no skins at all, index 0 fails the range check in Select(int) too, which logs and
        // changes nothing.
        Select(0);
        return;
    }
    Select(stored);
}

void CustomizableCharacter::Select(int index) {
    // Checked before any part is touched, so a bad index leaves the current look on.
    if (index < 0 || index >= static_cast<int>(skins.size())) {
        engine().log().warning(object().path() + ": no skin " + std::to_string(index) + " to wear");
        return;
    }
    // Everything goes off before the worn skin goes on; in a single pass, a part shared with a
    // later skin would be switched off again.
    for (const Skin& skin : skins) skin.SetPartsActive(false);
    const Skin& worn = skins[static_cast<std::size_t>(index)];
    worn.SetPartsActive(true);
    if (!player) return;
    player->maxHealth = worn.maxHealth;
    player->damage = worn.meleeDamage;
    player->beamDamage = worn.beamDamage;
}

void CustomizableCharacter::describe(engine::TypeBuilder<CustomizableCharacter>& t) {
    t.field("skins", &CustomizableCharacter::skins).field("player", &CustomizableCharacter::player)
        .field("shop", &CustomizableCharacter::shop);
    // The cast picks the int overload, since the bare name would be ambiguous.
    t.op("Select", static_cast<void (CustomizableCharacter::*)(int)>(&CustomizableCharacter::Select));
}

}  // namespace game
