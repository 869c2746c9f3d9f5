/*
 * Starts one coroutine per request, which waits out the given seconds and then invokes the hook,
 * so overlapping requests each fire it once.
 */
#include "interaction/DelayEvents.h"

#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

void DelayEvents::CallAfterDelay(float time) { startRoutine(waitThenInvoke(time)); }

Routine DelayEvents::waitThenInvoke(float seconds) {
    co_await WaitForSeconds{seconds};
    DelayEvent.invoke();
}

void DelayEvents::describe(TypeBuilder<DelayEvents>& t) {
    t.field("DelayEvent", &DelayEvents::DelayEvent);
    t.op("CallAfterDelay", &DelayEvents::CallAfterDelay);
}

}  // namespace game
