#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CustomizableCharacter;
class CustomizationButton;

// The skins shop of the main menu: previews each skin on a model of the hero, shows its price or that it
// is unlocked, buys it with the menu's cash and stores the selected skin. Skin 0 is free from the start.
class CharacterCustomization : public engine::Component {
public:
    std::vector<int> prices;
    engine::Ref<CustomizableCharacter> charachter;
    std::vector<engine::Ref<CustomizationButton>> buttons;
    int currentSkin = 0;
    engine::Ref<engine::SceneObject> message;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::SceneObject> shopScreen;
    engine::Ref<engine::SceneObject> buyButton;
    engine::Ref<engine::SceneObject> selectButton;

    void awake() override;
    void start() override { CloseShop(); }

    void OpenShop();
    void CloseShop();
    void ShowSkin(int index);
    void Buy();
    void Select();
    void UnlockSkin(int index);

    static void describe(engine::TypeBuilder<CharacterCustomization>& t);

private:
    bool isSkin(int index) const { return index >= 0 && index < static_cast<int>(prices.size()); }
    bool unlocked(int index) const;
    int price(int index) const { return prices[static_cast<std::size_t>(index)]; }
    // Spends the price of skin `index` and unlocks and selects it; false, changing nothing, when the menu's
    // cash is short or there is no menu.
    bool pay(int index);
    void refreshTiles();
};

}  // namespace game
