#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

// One step of a mission: while its object is active, its instruction is on screen.
class Goal : public engine::Component {
public:
    std::string info;

    void onEnable() override;

    static void describe(engine::TypeBuilder<Goal>& t);
};

// Finishes goal `currentGoal` of a linear goal list: hides it and shows the next one, or hides the goal
// graphic after the last. Does nothing once no goal is left.
void completeCurrentGoal(const std::vector<engine::Ref<Goal>>& goals, int& currentGoal);
// Makes `goal` the current goal of the list, as if every goal before it had been completed: only its object
// stays active. False, changing nothing, when the list does not hold it.
bool resumeAtGoal(const std::vector<engine::Ref<Goal>>& goals, int& currentGoal, const Goal& goal);

}  // namespace game
