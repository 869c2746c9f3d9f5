/*
 * Runs the skins shop on top of the stored settings, which hold the lock flags and the selected
 * skin; currentSkin is only the skin being previewed. awake seeds the flags, OpenShop previews the
 * stored selection, and ShowSkin moves the preview and sets the price and buttons to match. Both
 * ways to buy, Buy for the previewed skin and UnlockSkin for a given index, go through pay, which
 * updates the store first so that the preview and the tiles can then be redrawn from it.
 */
#include "customization/CharacterCustomization.h"

#include <string>

#include "customization/CustomizableCharacter.h"
#include "customization/CustomizationButton.h"
#include "customization/SkinKeys.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"
#include "ui/MainMenu.h"

namespace game {

using namespace engine;

namespace {
void setActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->setActive(active);
}
}  // namespace

void CharacterCustomization::awake() {
    StoredSettings& settings = engine().settings();
    // Only missing keys are written, so skins bought earlier stay unlocked. With three prices, an
    // empty store gets 1 for skin 0 and 0 for skins 1 and 2.
    for (int i = 0; i < static_cast<int>(prices.size()); ++i)
        if (!settings.has(skinKey(i))) settings.setInt(skinKey(i), i == 0 ? 1 : 0);
}

bool CharacterCustomization::unlocked(int index) const { return engine().settings().getInt(skinKey(index)) == 1; }

void CharacterCustomization::OpenShop() {
    currentSkin = engine().settings().getInt(selectedSkinKey, 0);
    if (!isSkin(currentSkin)) {
        engine().log().warning("stored skin " + std::to_string(currentSkin) + " is not in the shop; showing skin 0");
        currentSkin = 0;
    }
    ShowSkin(currentSkin);
    setActive(message, false);
    setActive(shopScreen, true);
    if (charachter) charachter->object().setActive(true);
    // These two calls override the buttons ShowSkin has just set, so they must stay after it.
    setActive(buyButton, false);
    setActive(selectButton, true);
    // The tiles show the stored locks from the start, not only after a tile was used.
    refreshTiles();
}

void CharacterCustomization::CloseShop() {
    setActive(shopScreen, false);
    if (charachter) charachter->object().setActive(false);
}

void CharacterCustomization::ShowSkin(int index) {
    if (!isSkin(index)) {
        engine().log().warning("the shop has no skin " + std::to_string(index));
        return;
    }
    setActive(message, false);
    // Only the preview moves here; the stored selection stays as it was until Select or Buy writes
    // it.
    currentSkin = index;
    const bool owned = unlocked(index);
    setActive(buyButton, !owned);
    setActive(selectButton, owned);
    if (priceText) priceText->text = owned ? "Unlocked" : std::to_string(price(index));
    if (charachter) charachter->Select(currentSkin);
}

bool CharacterCustomization::pay(int index) {
    MainMenu* menu = MainMenu::Instance.get();
    // The check comes before any write, so a refusal leaves both cash and flags alone. A balance
    // equal to the price is enough: 500 buys a skin that costs 500.
    if (!menu || menu->Cash() < price(index)) return false;
    menu->AdCash(-price(index));
    StoredSettings& settings = engine().settings();
    settings.setInt(skinKey(index), 1);
    settings.setInt(selectedSkinKey, index);
    return true;
}

void CharacterCustomization::Buy() {
    setActive(message, false);
    // The index is checked before pay, because price() reads the list without a bounds check.
    if (!isSkin(currentSkin)) return;
    if (unlocked(currentSkin)) {
        engine().settings().setInt(selectedSkinKey, currentSkin);
        refreshTiles();
        return;
    }
    if (!pay(currentSkin)) {
        setActive(message, true);
        return;
    }
    // ShowSkin reads the flag pay has just stored, which swaps the buy button for the select
    // button and the price for "Unlocked".
    ShowSkin(currentSkin);
    refreshTiles();
    engine().settings().save();
}

void CharacterCustomization::Select() {
    engine().settings().setInt(selectedSkinKey, currentSkin);
    CloseShop();
}

void CharacterCustomization::UnlockSkin(int index) {
    if (!isSkin(index)) {
        engine().log().warning("the shop has no skin " + std::to_string(index));
        return;
    }
    if (unlocked(index)) {
        engine().settings().setInt(selectedSkinKey, index);
        // This overload takes its index from the setting written just above, so the write has to
        // come first.
        if (charachter) charachter->Select();
    } else if (pay(index)) {
        if (charachter) charachter->Select(index);
        engine().settings().save();
    }
    refreshTiles();
}

void CharacterCustomization::refreshTiles() {
    // Stops at the shorter of the two lists. The price comes from the tile's list position, but
    // the tile looks up its lock by its own index field, so the two must agree for a tile to show
    // the price of its own skin.
    for (std::size_t i = 0; i < buttons.size() && i < prices.size(); ++i)
        if (buttons[i]) buttons[i]->Init(prices[i]);
}

void CharacterCustomization::describe(TypeBuilder<CharacterCustomization>& t) {
    t.field("prices", &CharacterCustomization::prices).field("charachter", &CharacterCustomization::charachter)
        .field("buttons", &CharacterCustomization::buttons).field("currentSkin", &CharacterCustomization::currentSkin)
        .field("message", &CharacterCustomization::message).field("priceText", &CharacterCustomization::priceText)
        .field("shopScreen", &CharacterCustomization::shopScreen).field("buyButton", &CharacterCustomization::buyButton)
        .field("selectButton", &CharacterCustomization::selectButton);
    t.op("OpenShop", &CharacterCustomization::OpenShop).op("CloseShop", &CharacterCustomization::CloseShop)
        .op("ShowSkin", &CharacterCustomization::ShowSkin).op("Buy", &CharacterCustomization::Buy)
        .op("Select", &CharacterCustomization::Select).op("UnlockSkin", &CharacterCustomization::UnlockSkin);
}

}  // namespace game
