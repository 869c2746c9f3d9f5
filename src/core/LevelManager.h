#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace engine {
class StoredSettings;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

class CheckPointResume;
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

    // The stored setting that carries a restart's checkpoint over the reload: "<level>:<checkpoint>", the
    // checkpoint counted among the level's CheckPointResume objects in file order. Written by a restart of
    // a failed level, removed when the next gameplay scene reads it and by every other way into a level.
    static constexpr const char* checkPointKey = "CheckPoint";
    static void forgetCheckPoint(engine::StoredSettings& settings);

    static void describe(engine::TypeBuilder<LevelManager>& t);

private:
    void unlockLevel(int index);
    void reload();
    engine::SceneObject* liveLevel() const;
    void rememberCheckPoint();
    CheckPointResume* storedCheckPoint();
    std::vector<engine::SceneObject*> holdGoals(const engine::SceneObject& level);
};

}  // namespace game
