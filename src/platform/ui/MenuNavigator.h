#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class RectTransform;
class Selectable;
class MenuInput;
template <class T> class TypeBuilder;

// Keyboard and pad control of a menu, beside the pointer, from MenuInput. Up and Down (the arrows, the D-pad, a
// stick) choose among `items`; Left and Right move a slider by a tenth of its range (a whole step at least for
// whole-number sliders) or flip a toggle; Confirm (Return, Space, the pad's South) clicks a button or flips a
// toggle. Items that are inactive or not interactable are passed over. `highlight` is laid over the
// chosen item (it must share the items' parent space). Of several menus shown at once, the one enabled last
// takes the keys. MenuInput reads on while the game's controls are suspended.
class MenuNavigator : public Component {
public:
    std::vector<Ref<Selectable>> items;
    Ref<RectTransform> highlight;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Chooses item `index` (from 0) when it can be chosen.
    void Select(int index);
    int selected() const { return selected_; }

    static void describe(TypeBuilder<MenuNavigator>& t);

private:
    bool choosable(int index) const;
    void step(int direction);
    void adjust(int direction);
    void confirm();
    void placeHighlight();
    bool takesKeys() const;

    MenuInput* input_ = nullptr;
    int selected_ = 0;
    inline static std::vector<Ref<MenuNavigator>> shown_;
};

}  // namespace engine
