/*
 * Two mirrored switches put either the hero or the actors on stage. Each reference is tested by
 * itself, so an unset one does not keep the other from switching.
 */
#include "story/Cinematics.h"

#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

void Cinematics::EnableActors() {
    if (hero) hero->setActive(false);
    if (actors) actors->setActive(true);
}

void Cinematics::DisableActors() {
    if (hero) hero->setActive(true);
    if (actors) actors->setActive(false);
}

void Cinematics::describe(TypeBuilder<Cinematics>& t) {
    t.field("hero", &Cinematics::hero).field("actors", &Cinematics::actors);
    t.op("EnableActors", &Cinematics::EnableActors).op("DisableActors", &Cinematics::DisableActors);
}

}  // namespace game
