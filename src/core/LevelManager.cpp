#include "core/LevelManager.h"

#include <charconv>
#include <string_view>

#include "camera/CameraFocus.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "levels/CheckPointResume.h"
#include "levels/Goal.h"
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

std::vector<CheckPointResume*> checkPointsOf(const SceneObject& level) {
    std::vector<CheckPointResume*> checkpoints;
    level.getComponentsInChildren<CheckPointResume>(checkpoints, true);
    return checkpoints;
}

// Reads "<level>:<checkpoint>"; anything else (a hand-edited or damaged store) is no checkpoint.
bool parseCheckPoint(std::string_view text, int& level, int& checkpoint) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    auto whole = [](std::string_view digits, int& out) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return error == std::errc{} && end == digits.data() + digits.size() && out >= 0;
    };
    return whole(text.substr(0, colon), level) && whole(text.substr(colon + 1), checkpoint);
}

// The shots a level opens with (the camera focuses that run by themselves once it comes on) were seen before
// the failure: a resumed level skips them. Disabled before their start, they never schedule their shot; a
// hook may still call Focus on them.
void skipOpeningShots(const SceneObject& level) {
    std::vector<CameraFocus*> focuses;
    level.getComponentsInChildren<CameraFocus>(focuses);
    for (CameraFocus* focus : focuses)
        if (!focus->cameraManager) focus->setEnabled(false);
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
    CheckPointResume* resumeAt = storedCheckPoint();
    const std::vector<SceneObject*> held = resumeAt ? holdGoals(parent.child(stored)->object()) : std::vector<SceneObject*>{};
    for (int index = 0; index < parent.childCount(); ++index) {
        SceneObject& level = parent.child(index)->object();
        objectives.emplace_back(level.getComponent<Objective>());
        level.setActive(index == stored);
    }
    if (!resumeAt) return;
    GameManager* hub = GameManager::instance.get();
    Transform* hero = hub && hub->player ? &hub->player->transform() : nullptr;
    SceneObject& live = parent.child(stored)->object();
    skipOpeningShots(live);
    resumeAt->Resume(live, hero);
    for (SceneObject* holder : held) holder->setActive(true);
}

// After a failure the level comes back at the checkpoint it had reached; otherwise from its start.
void LevelManager::RestartThisLevel() {
    if (loadUnderWay()) return;
    rememberCheckPoint();
    reload();
}

void LevelManager::reload() {
    if (UIManager* ui = hud()) ui->Loading("Gameplay");
}

void LevelManager::MainMenu() {
    if (loadUnderWay()) return;
    forgetCheckPoint(engine().settings());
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
        forgetCheckPoint(engine().settings());
        reload();
    } else {
        RandomLevel();
    }
}

void LevelManager::RandomLevel() {
    SaveManager* save = saves();
    if (!save || loadUnderWay()) return;
    save->setCurrentLevel(engine().random().range(0, TotalNumberOfLevels));
    forgetCheckPoint(engine().settings());
    reload();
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

SceneObject* LevelManager::liveLevel() const {
    if (currentActiveLevel < 0 || currentActiveLevel >= static_cast<int>(objectives.size())) return nullptr;
    const Objective* objective = objectives[currentActiveLevel].get();
    return objective ? &objective->object() : nullptr;
}

// The last checkpoint reached is the active one latest in the level's file; a level that has reached
// none, or was not lost, restarts from its start.
void LevelManager::rememberCheckPoint() {
    forgetCheckPoint(engine().settings());
    SceneObject* level = liveLevel();
    if (!level || !level->getComponent<Objective>()->failed()) return;
    const std::vector<CheckPointResume*> checkpoints = checkPointsOf(*level);
    for (int index = static_cast<int>(checkpoints.size()) - 1; index >= 0; --index) {
        if (!checkpoints[index]->object().activeInHierarchy()) continue;
        engine().settings().setString(checkPointKey,
                                      std::to_string(currentActiveLevel) + ":" + std::to_string(index));
        return;
    }
}

void LevelManager::forgetCheckPoint(StoredSettings& settings) {
    if (settings.has(checkPointKey)) settings.deleteKey(checkPointKey);
}

// Consumes the stored checkpoint: it resumes this one reload only, and only in the level it was left in.
// Read before the level comes on, which happens in the same Init.
CheckPointResume* LevelManager::storedCheckPoint() {
    StoredSettings& settings = engine().settings();
    if (!settings.has(checkPointKey)) return nullptr;
    const std::string text = settings.getString(checkPointKey);
    forgetCheckPoint(settings);
    int level = 0, index = 0;
    if (!parseCheckPoint(text, level, index)) {
        engine().log().warning(std::string("stored ") + checkPointKey + " \"" + text +
                               "\" is not <level>:<checkpoint>; the level starts from its start");
        return nullptr;
    }
    Transform& parent = LevelParent->transform();
    if (level != currentActiveLevel || level >= parent.childCount()) return nullptr;
    const std::vector<CheckPointResume*> checkpoints = checkPointsOf(parent.child(level)->object());
    if (index >= static_cast<int>(checkpoints.size())) {
        engine().log().warning("level " + std::to_string(level) + " has no checkpoint " + std::to_string(index) +
                               "; it starts from its start");
        return nullptr;
    }
    return checkpoints[index];
}

// A resumed level shows the checkpoint's goal from its first frame: the objects holding its goals are off
// while the level comes on (its onEnable brings goal 0 on) and the resume picks the goal, so no other goal
// is shown, traced or has its markers up in between. Goals right under the level object cannot be held.
std::vector<SceneObject*> LevelManager::holdGoals(const SceneObject& level) {
    std::vector<SceneObject*> held;
    std::vector<Goal*> goals;
    level.getComponentsInChildren<Goal>(goals, true);
    for (Goal* goal : goals) {
        Transform* holder = goal->transform().parent();
        if (!holder || holder == &level.transform() || !holder->object().activeSelf()) continue;
        holder->object().setActive(false);
        held.push_back(&holder->object());
    }
    return held;
}

void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    t.field("LevelParent", &LevelManager::LevelParent);
    t.op("Init", &LevelManager::Init).op("RestartThisLevel", &LevelManager::RestartThisLevel)
        .op("MainMenu", &LevelManager::MainMenu).op("NextLevelLoad", &LevelManager::NextLevelLoad)
        .op("RandomLevel", &LevelManager::RandomLevel).op("FailCurrentObjective", &LevelManager::FailCurrentObjective);
}

}  // namespace game
