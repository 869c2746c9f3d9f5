#pragma once
#include "platform/core/Component.h"
#include "platform/core/EventHook.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// Runs `DelayEvent` a number of seconds of game time after being asked. Each request waits on its own, so
// several run side by side; a wait lasts at least until the next frame, stands still while the time scale is
// 0, and is dropped when the object is switched off or the component destroyed.
class DelayEvents : public engine::Component {
public:
    engine::EventHook DelayEvent;

    void CallAfterDelay(float time);

    static void describe(engine::TypeBuilder<DelayEvents>& t);

private:
    engine::Routine waitThenInvoke(float seconds);
};

}  // namespace game
