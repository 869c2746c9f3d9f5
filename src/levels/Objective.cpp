#include "levels/Objective.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void Objective::enableStep() { onEnable.invoke(); }

void Objective::init() { onEnable.invoke(); }

void Objective::describe(engine::TypeBuilder<Objective>& t) {
    t.field("onEnable", &Objective::onEnable).field("onComplete", &Objective::onComplete)
        .field("onFailed", &Objective::onFailed);
    t.op("init", &Objective::init);
}

}  // namespace game
