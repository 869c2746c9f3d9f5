/*
 * Passes walk and halt orders to the navigation agent. The target's position is read once per
 * AssignTarget call, so following a moving target takes repeated calls.
 */
#include "enemies/Enem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"

namespace game {

void Enem::AssignTarget() {
    if (!me || !target) return;
    // Lifts the halt that StopIt leaves set.
    me->setStopped(false);
    me->setDestination(target->position());
}

void Enem::StopIt() {
    if (me) me->setStopped(true);
}

void Enem::describe(engine::TypeBuilder<Enem>& t) {
    t.field("me", &Enem::me).field("target", &Enem::target).field("animator", &Enem::animator);
    t.op("AssignTarget", &Enem::AssignTarget).op("StopIt", &Enem::StopIt);
}

}  // namespace game
