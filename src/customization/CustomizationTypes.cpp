#include "customization/CustomizationTypes.h"

#include "customization/CSCharacters.h"
#include "customization/CarManager.h"
#include "customization/ChangeCharcaters.h"
#include "customization/Vehicles.h"
#include "customization/WheelRotator.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void registerCustomizationTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    r.add<ChangeCharcaters>("ChangeCharcaters");
    r.add<CSCharacters>("CSCharacters");
    r.add<Vehicles>("Vehicles");
    r.add<CarManager>("CarManager");
    r.add<WheelRotator>("WheelRotator");
}

}  // namespace game
