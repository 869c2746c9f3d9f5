#pragma once
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Text;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// A skin's tile in the shop: a question mark and the price while the skin is locked, the select label
// ("SELECT", or "SELECTED" for the stored choice) once it is unlocked.
class CustomizationButton : public engine::Component {
public:
    engine::Ref<engine::SceneObject> selectionText;
    engine::Ref<engine::SceneObject> questionMark;
    engine::Ref<engine::Text> priceText;
    engine::Text* selectText = nullptr;
    int index = 0;

    void awake() override;
    void Init(int price);

    static void describe(engine::TypeBuilder<CustomizationButton>& t);
};

}  // namespace game
