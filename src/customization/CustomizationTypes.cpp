/*
 * Enters the customization types in the global type registry, each under a string that matches its
 * class name.
 */
#include "customization/CustomizationTypes.h"

#include "customization/CSCharacters.h"
#include "customization/CarManager.h"
#include "customization/ChangeCharcaters.h"
#include "customization/CharacterCustomization.h"
#include "customization/CustomizableCharacter.h"
#include "customization/CustomizationButton.h"
#include "customization/PlayerShop.h"
#include "customization/Vehicles.h"
#include "customization/WheelRotator.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerCustomizationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // The string is separate from the C++ identifier, so renaming a class does not rename its
    // entry.
    r.add<ChangeCharcaters>("ChangeCharcaters");
    r.add<CSCharacters>("CSCharacters");
    r.add<Vehicles>("Vehicles");
    r.add<CarManager>("CarManager");
    r.add<WheelRotator>("WheelRotator");
    // Unlike the other types here, this is a plain struct and not a component;
    // CustomizableCharacter describes a field that holds a list of them.
    r.add<Skin>("Skin");
    r.add<PlayerShop>("PlayerShop");
    r.add<CustomizableCharacter>("CustomizableCharacter");
    r.add<CustomizationButton>("CustomizationButton");
    r.add<CharacterCustomization>("CharacterCustomization");
}

}  // namespace game
