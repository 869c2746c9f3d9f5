// The pilot's way to a restart from a checkpoint: it lets the hero die at a chosen goal, then presses Restart
// on the failed panel and plays the level on from wherever the restart puts it.
#include <algorithm>

#include "app/Pilot.h"
#include "levels/Goal.h"

namespace app {

bool Pilot::idlingToDie() const {
    if (plan_.dieAtGoal < 0) return false;
    const game::Goal* goal = currentGoal();
    const auto at = std::find_if(goals_.begin(), goals_.end(), [&](const auto& g) { return g.get() == goal; });
    return goal && at - goals_.begin() >= plan_.dieAtGoal;
}

void Pilot::restartAfterFailure(engine::Engine& engine) {
    if (menuConfirmed_) return;
    if (pressMenuButton(engine, "HUD/BehaviourCanvas/ObjectiveFailPanel/Restart")) plan_.dieAtGoal = -1;
}

}  // namespace app
