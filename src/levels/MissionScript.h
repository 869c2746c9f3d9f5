#pragma once
#include <vector>

#include "levels/Goal.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

// What the mission scripts L2 to L5 share: their own goal list and a list of checkpoint markers, at most one
// of them shown.
class MissionScript : public engine::Component {
public:
    std::vector<engine::Ref<Goal>> goals;
    int currentGoal = 0;
    std::vector<engine::Ref<engine::SceneObject>> checkPoints;

    // Hides every goal and checkpoint; with no goals only the goal graphic is hidden.
    void InitGoals();
    void CompleteCurrentGoal();
    // Shows only checkpoint `index`; an index outside the list changes nothing.
    void EnableCheckPoint(int index);
};

}  // namespace game
