#include "ui/LevelSelection.h"

#include "core/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"
#include "ui/Loading.h"

namespace game {

using namespace engine;

namespace {

std::string unlockKey(int index) { return "UnlockLevel" + std::to_string(index); }

SceneObject* lockIcon(SceneObject& entry) {
    return entry.transform().childCount() > 1 ? &entry.transform().child(1)->object() : nullptr;
}

}  // namespace

void LevelSelection::awake() {
    // Reached from a level's pause menu or end panel, whose clock is stopped or crawling.
    engine().time().timeScale = 1;
}

void LevelSelection::start() {
    engine().settings().setInt(unlockKey(0), 1);
    unlockLevel();
}

// The lock icon follows the unlock too: a level stays open for good, and an open level with a lock on its
// button would say otherwise.
void LevelSelection::unlockLevel() {
    for (int i = 0; i < static_cast<int>(Levels.size()); ++i) {
        SceneObject* entry = Levels[i].get();
        if (!entry) return;
        Button* button = entry->getComponent<Button>();
        if (!button) return;
        const bool unlocked = engine().settings().getInt(unlockKey(i)) == 1;
        button->interactable = unlocked;
        if (SceneObject* lock = lockIcon(*entry)) lock->setActive(!unlocked);
        if (!unlocked) continue;
        Image* picture = entry->getComponent<Image>();
        if (!picture || i >= static_cast<int>(unlockedSprites.size())) return;
        picture->sprite = unlockedSprites[i];
    }
}

void LevelSelection::unlockSpecifLevel(int index) {
    engine().settings().setInt(unlockKey(index), 1);
    if (index < 0 || index >= static_cast<int>(Levels.size()) || !Levels[index]) return;
    SceneObject& entry = *Levels[index];
    Button* button = entry.getComponent<Button>();
    if (!button) return;
    button->interactable = true;
    if (SceneObject* lock = lockIcon(entry)) lock->setActive(false);
}

void LevelSelection::playLevel(int LevelNumber) {
    if (loading_) return;
    engine().settings().setInt("Level", LevelNumber);
    LevelManager::forgetCheckPoint(engine().settings());  // a level chosen here starts from its start
    Loading();
}

void LevelSelection::Loading() {
    // A second press while the first is loading would load the level twice.
    if (loading_ || !showLoadingScreen(LoadingScreen)) return;
    loading_ = true;
    startRoutine(levelLoad("Gameplay"));
}

Routine LevelSelection::levelLoad(std::string scene) {
    co_await WaitForSeconds{2};
    auto load = engine().scenes().loadSceneAsync(scene);
    startRoutine(followLoad(LoadingScreen, load, scene, loadError));
    while (!load->isDone()) co_await NextFrame{};
    loading_ = false;  // reached only when the load failed: the player may choose again
}

void LevelSelection::Back() { engine().scenes().loadScene("MainMenu"); }

void LevelSelection::describe(TypeBuilder<LevelSelection>& t) {
    t.field("Levels", &LevelSelection::Levels).field("LoadingScreen", &LevelSelection::LoadingScreen)
        .field("unlockedSprites", &LevelSelection::unlockedSprites).field("loadError", &LevelSelection::loadError);
    t.op("unlockLevel", &LevelSelection::unlockLevel).op("unlockSpecifLevel", &LevelSelection::unlockSpecifLevel)
        .op("playLevel", &LevelSelection::playLevel).op("Loading", &LevelSelection::Loading)
        .op("Back", &LevelSelection::Back);
}

}  // namespace game
