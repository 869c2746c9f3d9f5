/*
 * Counts calls to one operation and fires a hook on the second.
 */
#include "levels/L1.h"

#include "platform/data/TypeRegistry.h"

namespace game {

void L1::GoonBeaten() {
    ++numberOfGoonsBeaten;
    // The test is for equality, so a third call stays silent.
    if (numberOfGoonsBeaten == 2) onGoonsBeaten.invoke();
}

void L1::describe(engine::TypeBuilder<L1>& t) {
    t.field("numberOfGoonsBeaten", &L1::numberOfGoonsBeaten).field("onGoonsBeaten", &L1::onGoonsBeaten);
    t.op("GoonBeaten", &L1::GoonBeaten);
}

}  // namespace game
