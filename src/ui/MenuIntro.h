#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"
#include "platform/core/Routine.h"

namespace engine {
class CanvasGroup;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The main menu's intro: fades `group` in over `duration` seconds of real time, then runs `onFinished` (bound
// to the menu's AnimationEvent, which shows the menu's buttons).
class MenuIntro : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> group;
    float duration = 0.75f;
    engine::EventHook onFinished;

    void start() override;

    static void describe(engine::TypeBuilder<MenuIntro>& t);

private:
    engine::Routine fadeIn();
};

}  // namespace game
