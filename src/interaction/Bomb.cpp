/*
 * Passes the InitializeBomb op on to the linked BombUI, and does nothing without one.
 */
#include "interaction/Bomb.h"

#include "interaction/BombUI.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void Bomb::InitializeBomb() {
    if (ui) ui->InitializeBomb();
}

void Bomb::describe(engine::TypeBuilder<Bomb>& t) {
    t.field("ui", &Bomb::ui);
    t.op("InitializeBomb", &Bomb::InitializeBomb);
}

}  // namespace game
