#pragma once
#include <vector>

#include "customization/Skin.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class Player;
class PlayerShop;

// A model of the hero that wears one of its skins: the shop's preview, or the hero in a level, whose
// combat values then follow the skin.
class CustomizableCharacter : public engine::Component {
public:
    std::vector<Skin> skins;
    engine::Ref<Player> player;
    engine::Ref<PlayerShop> shop;

    // Wears the skin stored under "sk_c"; a stored index this character has no skin for wears skin 0.
    void Select();
    // Shows the parts of skin `index` alone and gives the hero its values. An index outside `skins` only
    // hides every part.
    void Select(int index);

    static void describe(engine::TypeBuilder<CustomizableCharacter>& t);
};

}  // namespace game
