#include "core/LevelManager.h"

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "levels/Objective.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

namespace {
SaveManager* saves() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->saveManager.get() : nullptr;
}
UIManager* hud() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->uIManager.get() : nullptr;
}
bool loadUnderWay() {
    UIManager* ui = hud();
    return ui && ui->loading();
}
}  // namespace

void LevelManager::Init() {
    SaveManager* save = saves();
    if (!save || !LevelParent) return;
    const int stored = save->CurrentLevel();
    currentActiveLevel = stored;
    Transform& parent = LevelParent->transform();
    TotalNumberOfLevels = parent.childCount();
    if (stored < 0 || stored >= TotalNumberOfLevels)
        engine().log().warning("stored Level " + std::to_string(stored) + " names no level; none is activated");
    for (int index = 0; index < parent.childCount(); ++index) {
        SceneObject& level = parent.child(index)->object();
        objectives.emplace_back(level.getComponent<Objective>());
        level.setActive(index == stored);
    }
}

void LevelManager::RestartThisLevel() {
    if (UIManager* ui = hud()) ui->Loading("Gameplay");
}

void LevelManager::MainMenu() {
    if (UIManager* ui = hud()) ui->Loading("MainMenu");
}

// A second press while the next level loads is ignored: it would store and unlock the level after it too.
void LevelManager::NextLevelLoad() {
    SaveManager* save = saves();
    if (!save || loadUnderWay()) return;
    const int stored = save->CurrentLevel();
    if (stored < TotalNumberOfLevels - 1) {
        save->setCurrentLevel(stored + 1);
        unlockLevel(stored + 1);
        RestartThisLevel();
    } else {
        RandomLevel();
    }
}

void LevelManager::RandomLevel() {
    SaveManager* save = saves();
    if (!save || loadUnderWay()) return;
    save->setCurrentLevel(engine().random().range(0, TotalNumberOfLevels));
    RestartThisLevel();
}

void LevelManager::unlockLevel(int index) {
    engine().settings().setInt("UnlockLevel" + std::to_string(index), 1);
}

void LevelManager::FailCurrentObjective() {
    SaveManager* save = saves();
    if (!save) return;
    const int level = save->CurrentLevel();
    if (level < 0 || level >= static_cast<int>(objectives.size()) || !objectives[level]) {
        engine().log().warning("FailCurrentObjective: level " + std::to_string(level) + " has no objective");
        return;
    }
    objectives[level]->ObjectiveFailed();
}

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    t.field("LevelParent", &LevelManager::LevelParent);
    t.op("Init", &LevelManager::Init).op("RestartThisLevel", &LevelManager::RestartThisLevel)
        .op("MainMenu", &LevelManager::MainMenu).op("NextLevelLoad", &LevelManager::NextLevelLoad)
        .op("RandomLevel", &LevelManager::RandomLevel).op("FailCurrentObjective", &LevelManager::FailCurrentObjective);
}

}  // namespace game
