#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Math.h"

namespace engine {

template <class T>
class TypeBuilder;
class Button;
class MenuInput;
class RectTransform;

// Works a panel's buttons from the keyboard and the pad (MenuInput) beside the pointer: Up/Left and Down/Right
// choose among `buttons` in their order, going round and passing over those that do not react now, and
// Confirm clicks the chosen one. `highlight`, a rect under the same parent as the buttons drawn before them,
// is put behind the chosen button, `margin` larger on every side. The first button that reacts is chosen
// whenever the panel is shown.
class MenuNavigator : public Component {
public:
    std::vector<Ref<Button>> buttons;
    Ref<RectTransform> highlight;
    float margin = 10;

    void awake() override;
    void onEnable() override;
    void update() override;
    // The chosen button, or null when none reacts.
    Button* chosen() const;

    static void describe(TypeBuilder<MenuNavigator>& t);

private:
    void step(int direction);
    void showHighlight();

    MenuInput* input_ = nullptr;
    int chosen_ = -1;
};

}  // namespace engine
