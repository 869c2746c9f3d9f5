#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class MenuInput;
class RectTransform;
class Selectable;
template <class T> class TypeBuilder;

// Works a menu's controls from the keyboard and the pad (MenuInput) beside the pointer. Up and Down choose among
// `items` in their order, going round and passing over those that do not react now; Left and Right move a chosen
// slider by a tenth of its range (a whole step at least for whole-number sliders) or flip a chosen toggle, and
// otherwise choose like Up and Down (buttons side by side); Confirm clicks a button or flips a toggle. The first
// item that reacts is chosen whenever the menu is shown. `highlight`, a rect under the same parent as the items
// drawn before them, is put behind the chosen one, `margin` larger on every side. Of several menus shown at
// once (the options over the main menu), the one shown last takes the keys.
class MenuNavigator : public Component {
public:
    std::vector<Ref<Selectable>> items;
    Ref<RectTransform> highlight;
    float margin = 10;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // The chosen item, or null when none reacts.
    Selectable* chosen() const;
    // Chooses item `index` (from 0) when it reacts.
    void Select(int index);

    static void describe(TypeBuilder<MenuNavigator>& t);

private:
    bool reacts(int index) const;
    void step(int direction);
    void leftOrRight(int direction);
    void confirm();
    void showHighlight();
    bool takesKeys() const;

    MenuInput* input_ = nullptr;
    int chosen_ = -1;
    inline static std::vector<Ref<MenuNavigator>> shown_;
};

}  // namespace engine
