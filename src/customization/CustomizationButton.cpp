/*
 * Redraws one shop tile from the stored settings each time Init is called: the lock flag for the
 * tile's own index chooses between the select label and the price, and the stored selection
 * decides the label's wording. The price itself is handed in by the caller.
 */
#include "customization/CustomizationButton.h"

#include <string>

#include "customization/SkinKeys.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void CustomizationButton::awake() {
    // Until this has run, selectText is null and Init leaves the wording alone.
    if (selectionText) selectText = selectionText->getComponent<Text>();
}

void CustomizationButton::Init(int price) {
    const StoredSettings& settings = engine().settings();
    const bool unlocked = settings.getInt(skinKey(index)) != 0;
    if (selectionText) selectionText->setActive(unlocked);
    if (questionMark) questionMark->setActive(!unlocked);
    if (priceText) {
        priceText->object().setActive(!unlocked);
        if (!unlocked) priceText->text = std::to_string(price);
    }
    // With 2 stored, tile 2 reads "SELECTED" and the others "SELECT"; with nothing stored, skin 0
    // counts as selected.
    if (selectText) selectText->text = settings.getInt(selectedSkinKey, 0) == index ? "SELECTED" : "SELECT";
}

void CustomizationButton::describe(TypeBuilder<CustomizationButton>& t) {
    t.field("selectionText", &CustomizationButton::selectionText).field("questionMark", &CustomizationButton::questionMark)
        .field("priceText", &CustomizationButton::priceText).field("index", &CustomizationButton::index);
    t.op("Init", &CustomizationButton::Init);
}

}  // namespace game
