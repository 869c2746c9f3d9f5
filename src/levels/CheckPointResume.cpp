#include "levels/CheckPointResume.h"

#include "levels/LevelBase.h"
#include "levels/MissionScript.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeRegistry.h"

namespace game {

using namespace engine;

// The hook runs first: what it replays of the level (a skipped cutscene's end, say) may move the goals on,
// and the checkpoint's goal is to be the one that stays.
void CheckPointResume::Resume(SceneObject& level, Transform* hero) {
    onResume.invoke();
    // The level class and the mission script may both keep the goal list; each goes on at the same goal.
    bool resumed = false;
    if (Goal* at = goal.get()) {
        if (auto* script = level.getComponent<MissionScript>()) resumed |= resumeAtGoal(script->goals, script->currentGoal, *at);
        if (auto* levelClass = level.getComponent<LevelBase>()) resumed |= resumeAtGoal(levelClass->goals, levelClass->currentGoal, *at);
    }
    if (!resumed)
        engine().log().warning("checkpoint " + object().name() + " of " + level.name() +
                               ": its goal is in none of the level's goal lists; the goals are left as they are");
    // Like the mission scripts' checkpoint list, the checkpoints under one parent show one at a time.
    if (Transform* parent = transform().parent())
        for (int i = 0; i < parent->childCount(); ++i) parent->child(i)->object().setActive(parent->child(i) == &transform());
    if (hero) hero->setPositionAndRotation(transform().position(), transform().rotation());
}

void CheckPointResume::describe(TypeBuilder<CheckPointResume>& t) {
    t.field("goal", &CheckPointResume::goal).required().field("onResume", &CheckPointResume::onResume);
}

}  // namespace game
