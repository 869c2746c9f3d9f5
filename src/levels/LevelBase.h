#pragma once
#include <vector>

#include "levels/EnemyGroup.h"
#include "levels/Goal.h"
#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// A mission level: its ordered goals, all hidden when the level is first activated, and its enemy groups,
// whose enemies are hidden then too until the mission releases them; the scene's hooks show goal 0 and
// finish each goal in turn.
class LevelBase : public engine::Component {
public:
    std::vector<engine::Ref<Goal>> goals;
    int currentGoal = 0;
    std::vector<engine::Ref<EnemyGroup>> enemyGroups;

    void awake() override;
    void CompleteCurrentGoal();
    // Called when a vehicle of the level is destroyed; levels that deploy vehicles react to it.
    virtual void TaskComplete();

    static void describe(engine::TypeBuilder<LevelBase>& t);

private:
    void hideGoals();
};

}  // namespace game
