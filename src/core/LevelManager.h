#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace game {

class Objective;

// Decides which level child is live and carries the end-of-level actions (restart, menu, next level).
class LevelManager : public engine::Component {
public:
    engine::Ref<engine::SceneObject> LevelParent;
    int TotalNumberOfLevels = 0;
    int currentActiveLevel = 0;
    std::vector<engine::Ref<Objective>> objectives;

    void Init();
    void RestartThisLevel();
    void MainMenu();
    void NextLevelLoad();
    void RandomLevel();
    void FailCurrentObjective();

    static void describe(engine::TypeBuilder<LevelManager>& t);

private:
    void unlockLevel(int index);
};

}  // namespace game
