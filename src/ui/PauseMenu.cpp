#include "ui/PauseMenu.h"

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/input/MenuInput.h"
#include "platform/input/TouchInput.h"

namespace game {

using namespace engine;

namespace {
LevelManager* levels() {
    GameManager* hub = GameManager::instance.get();
    return hub ? hub->levelManager.get() : nullptr;
}
}  // namespace

void PauseMenu::awake() {
    input_ = engine().system<TouchInput>();
    menuInput_ = engine().system<MenuInput>();
    device_ = engine().system<Device>();
    if (device_) focusLossesSeen_ = device_->focusLosses();
}

void PauseMenu::onDisable() {
    if (paused_ && input_) input_->setSuspended(suspendedBefore_);
}

void PauseMenu::update() {
    if (leaving_) return;
    if (device_ && device_->focusLosses() != focusLossesSeen_) {
        focusLossesSeen_ = device_->focusLosses();
        Pause();
    }
    // The pause action (Escape, Start) opens it while the player has the controls; a cutscene that has them takes
    // Escape as its skip. Open, MenuInput's Back (Escape, Start, East) closes it.
    if (!optionsShown()) {
        if (paused_ && menuInput_ && menuInput_->pressed(MenuAction::Back))
            Resume();
        else if (!paused_ && input_ && input_->getKeyDown(KeyCode::Escape))
            Pause();
    }
    // The options screen closes itself (its back button, Escape); the pause menu comes back under it.
    if (paused_ && panel && !optionsShown() && !panel->activeSelf()) panel->setActive(true);
}

bool PauseMenu::blocked() const {
    for (const Ref<SceneObject>& blocker : blockers)
        if (blocker && blocker->activeInHierarchy()) return true;
    return false;
}

void PauseMenu::Pause() {
    if (paused_ || leaving_ || blocked()) return;
    paused_ = true;
    timeScaleBefore_ = engine().time().timeScale;
    engine().time().timeScale = 0;
    if (input_) {
        suspendedBefore_ = input_->suspended();
        input_->setSuspended(true);
    }
    if (panel) panel->setActive(true);
}

void PauseMenu::Resume() {
    if (!paused_ || leaving_) return;
    paused_ = false;
    engine().time().timeScale = timeScaleBefore_;
    if (input_) {
        input_->setSuspended(suspendedBefore_);
        input_->keepHeldKeysAway();  // the Resume press is not a jump
    }
    if (options) options->setActive(false);
    if (panel) panel->setActive(false);
}

void PauseMenu::Options() {
    if (!paused_ || !options) return;
    if (panel) panel->setActive(false);
    options->setActive(true);
}

// The clock stays stopped while the next scene loads behind the loading screen; every scene starts its own.
void PauseMenu::leave() {
    leaving_ = true;
    if (options) options->setActive(false);
    if (panel) panel->setActive(false);
}

void PauseMenu::Restart() {
    LevelManager* manager = levels();
    if (!paused_ || !manager) return;
    leave();
    manager->RestartThisLevel();
}

void PauseMenu::MainMenu() {
    LevelManager* manager = levels();
    if (!paused_ || !manager) return;
    leave();
    manager->MainMenu();
}

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
    t.field("panel", &PauseMenu::panel).field("options", &PauseMenu::options).field("blockers", &PauseMenu::blockers);
    t.op("Pause", &PauseMenu::Pause).op("Resume", &PauseMenu::Resume).op("Restart", &PauseMenu::Restart)
        .op("Options", &PauseMenu::Options).op("MainMenu", &PauseMenu::MainMenu);
}

}  // namespace game
