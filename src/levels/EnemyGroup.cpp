/*
 * Switches an object's direct children on and off together and counts reported defeats against
 * their number. The enemies do not register here; something has to call `EnemyBeaten` once for
 * each defeat.
 */
#include "levels/EnemyGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace game {

void EnemyGroup::Init() { DisableEnemies(); }

void EnemyGroup::DisableEnemies() { setEnemiesActive(false); }

void EnemyGroup::EnableEnemies() { setEnemiesActive(true); }

void EnemyGroup::setEnemiesActive(bool active) {
    engine::Transform& group = transform();
    for (int i = 0; i < group.childCount(); ++i) group.child(i)->object().setActive(active);
}

void EnemyGroup::EnemyBeaten() {
    ++enemiesBeaten;
    // The target is the child count at this moment: with three children the third report fires the
    // hook, but a child taken out of the group earlier lowers the target to two.
    if (enemiesBeaten >= transform().childCount()) onEnemiesGroupDefeated.invoke();
}

void EnemyGroup::describe(engine::TypeBuilder<EnemyGroup>& t) {
    t.field("enemiesBeaten", &EnemyGroup::enemiesBeaten).field("onEnemiesGroupDefeated", &EnemyGroup::onEnemiesGroupDefeated);
    t.op("Init", &EnemyGroup::Init).op("DisableEnemies", &EnemyGroup::DisableEnemies)
        .op("EnableEnemies", &EnemyGroup::EnableEnemies).op("EnemyBeaten", &EnemyGroup::EnemyBeaten);
}

}  // namespace game
