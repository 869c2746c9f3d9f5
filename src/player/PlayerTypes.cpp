/*
 * Enters the player's components in the global type registry and the combo and attack hooks in a
 * separate registry for animation states, each under a text name.
 */
#include "player/PlayerTypes.h"

#include "platform/animation/StateHook.h"
#include "platform/data/TypeRegistry.h"
#include "player/ActionCharge.h"
#include "player/BasicBehaviour.h"
#include "player/ComboHooks.h"
#include "player/FightBehaviour.h"
#include "player/HumanBehaviour.h"
#include "player/Player.h"
#include "player/Projectile.h"
#include "player/ProjectileMotion.h"

namespace game {

void registerPlayerTypes() {
    // The names are plain strings, so renaming a class does not rename its entry. Capitals differ
    // between them: ComboAnim1 but comboAnim2.
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<BasicBehaviour>("BasicBehaviour");
    r.add<Player>("Player");
    r.add<HumanBehaviour>("HumanBehaviour");
    r.add<ActionCharge>("ActionCharge");
    r.add<Projectile>("Projectile");
    r.add<ProjectileMotion>("ProjectileMotion");
    r.add<FightBehaviour>("FightBehaviour");
    engine::StateHookTypes& hooks = engine::StateHookTypes::global();
    hooks.add<ComboAnim1>("ComboAnim1");
    hooks.add<comboAnim2>("comboAnim2");
    hooks.add<comboAnim3>("comboAnim3");
    hooks.add<AttackACode>("AttackACode");
    hooks.add<comboResetter>("comboResetter");
}

}  // namespace game
