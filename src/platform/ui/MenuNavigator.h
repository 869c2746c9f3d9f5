#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class RectTransform;
class Selectable;
class TouchInput;
template <class T> class TypeBuilder;

// Keyboard and pad control of a menu, beside the pointer. Up and Down (the "Vertical" axis: the arrows, W and S,
// the D-pad, a stick) choose among `items`; Left and Right (the "Horizontal" axis) move a slider by a tenth of
// its range (a whole step at least for whole-number sliders) or flip a toggle; the confirm keys (Return, or Space, which the pad's South gives) click a button or
// flip a toggle. Items that are inactive or not interactable are passed over. `highlight` is laid over the
// chosen item (it must share the items' parent space). Of several menus shown at once, the one enabled last
// takes the keys. It reads the touch input's menu readings, so it works over a suspended game.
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

    TouchInput* input_ = nullptr;
    int selected_ = 0;
    int vertical_ = 0;
    int horizontal_ = 0;
    inline static std::vector<Ref<MenuNavigator>> shown_;
};

}  // namespace engine
