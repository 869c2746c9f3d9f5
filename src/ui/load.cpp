/*
 * Schedules one deferred call that deactivates the component's own object; describe() also
 * registers that call by name.
 */
#include "ui/load.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void load::start() {
    invoke(4, [this] { NOW(); });
}

void load::NOW() { object().setActive(false); }

void load::describe(engine::TypeBuilder<load>& t) { t.op("NOW", &load::NOW); }

}  // namespace game
