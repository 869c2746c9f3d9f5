/*
 * Starts the gameplay scene and passes requests between its managers. onEnable queues the
 * managers' Init calls in the static chain init, start runs them once the environment is active,
 * and onDisable takes them out again. The first GameManager to wake becomes the shared instance
 * through which other classes reach the managers. The vehicle calls hand over control, camera,
 * on-screen controls and HUD in that order, and stop at the first missing reference with the
 * earlier steps done.
 */
#include "core/GameManager.h"

#include "ads/AddsCalling.h"
#include "camera/CameraManager.h"
#include "core/HudManager.h"
#include "core/LevelManager.h"
#include "core/SaveManager.h"
#include "customization/CarManager.h"
#include "customization/CustomizableCharacter.h"
#include "levels/Objective.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/settings/StoredSettings.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/MotorbikeController.h"
#include "story/CoversationManager.h"
#include "story/TimelineManager.h"
#include "ui/UIManager.h"

namespace game {

using namespace engine;

void GameManager::initialize::add(Component& target, std::string operation, std::function<void()> call) {
    entries_.push_back({Ref<Component>(&target), std::move(operation), std::move(call)});
}

void GameManager::initialize::remove(const Component* target, const std::string& operation) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->target.get() == target && it->operation == operation) {
            // A reverse iterator's base() is one past its element, so for a match at index 2,
            // it.base() is index 3 and next(it).base() is index 2, the element itself. The return
            // must follow, as erase invalidates the iterator the loop holds.
            entries_.erase(std::next(it).base());
            return;
        }
}

// Runs the calls in the order they were added. The target is tested first because the calls queued
// in onEnable hold raw pointers.
void GameManager::initialize::invoke() const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].target) entries_[i].call();
}

void GameManager::awake() {
    if (!instance) instance = this;
}

// The chain's four links, in their order, then the stored skin on every character, so the hero has the
// skin's health and damage before any start step reads them. A missing manager ends the step there, as any
// missing reference does.
void GameManager::onEnable() {
    SaveManager* save = saveManager.get();
    if (!save) return;
    // The string must match the one in onDisable, since remove compares both target and operation.
    init.add(*save, "SaveManager.Init", [save] { save->Init(); });
    CameraManager* cameras = cameraManager.get();
    if (!cameras) return;
    init.add(*cameras, "CameraManager.Init", [cameras] { cameras->Init(); });
    UIManager* ui = uIManager.get();
    if (!ui) return;
    init.add(*ui, "UIManager.Init", [ui] { ui->Init(); });
    LevelManager* levels = levelManager.get();
    if (!levels) return;
    init.add(*levels, "LevelManager.Init", [levels] { levels->Init(); });
    for (const auto& character : characters) {
        if (!character) return;
        character->Select();
    }
}

// init is static and outlives this component, so the entries added in onEnable are taken out here;
// otherwise a second onEnable would queue each Init twice.
void GameManager::onDisable() {
    init.remove(saveManager.get(), "SaveManager.Init");
    init.remove(cameraManager.get(), "CameraManager.Init");
    init.remove(uIManager.get(), "UIManager.Init");
    init.remove(levelManager.get(), "LevelManager.Init");
}

// Without an environment none of the steps run, the chain included. The environment is switched on
// before init.invoke(), so the Init calls find it active.
void GameManager::start() {
    if (!environment) return;
    environment->setActive(true);
    // IsGamePaused leaves the clock at 0.001 until something resets it, so it is set to 1 before
    // the chain runs.
    engine().time().timeScale = 1;
    init.invoke();
    // The scene's navigation mesh was built before the city and the level were switched on: build it again
    // with their streets, roofs and obstacles, so every walker can path anywhere in them.
    if (auto* navigation = engine().system<NavMesh>()) navigation->build();
    if (saveManager) saveManager->AdCash(0);
}

// Shows one mesh and hides the rest. With three meshes and meshNumber 1, mesh 0 goes off, mesh 1
// comes on with characterAvatar[1], mesh 2 goes off, and 1 is stored under changePlayer. The mesh
// and avatar lists are parallel; an empty mesh slot, or no avatar index for the chosen mesh,
// returns before the choice is stored.
void GameManager::ChangeCharacter(int meshNumber) {
    for (int i = 0; i < static_cast<int>(characterMeshses.size()); ++i) {
        SceneObject* mesh = characterMeshses[i].get();
        if (!mesh) return;
        if (i != meshNumber) {
            mesh->setActive(false);
        } else {
            mesh->setActive(true);
            if (!characterAnimator || i >= static_cast<int>(characterAvatar.size())) return;
            characterAnimator->setAvatar(characterAvatar[i]);
            mesh->transform().setAsFirstSibling();
        }
    }
    engine().settings().setInt("changePlayer", meshNumber);
}

void GameManager::DriveCar(bool DriveIt) {
    if (!carManager) return;
    CurrentCar = carManager->selectedCar;
    if (!CurrentCar) return;
    CurrentCar->canControl = DriveIt;
    if (!cameraManager) return;
    cameraManager->carCameraState(DriveIt);
    if (!uIManager) return;
    uIManager->carControls(DriveIt);
    if (!hudManager || !player) return;
    // The HUD follows the car while driving and the player afterwards; HudManager picks the camera
    // from the tag of the transform passed.
    hudManager->useThis(DriveIt ? &CurrentCar->transform() : &player->transform());
    player->transform().setRotation(Quat(1, 0, 0, 0));
}

// Unlike DriveCar, this switches the controller component itself on and off along with canControl,
// and it leaves the player's rotation alone.
void GameManager::DriveBike(bool DriveIt) {
    if (!bikeControl) return;
    bikeControl->setEnabled(DriveIt);
    bikeControl->canControl = DriveIt;
    if (!cameraManager) return;
    cameraManager->BikeCameraState(DriveIt);
    if (!uIManager) return;
    uIManager->bikeControls(DriveIt);
    if (!hudManager || !player) return;
    hudManager->useThis(DriveIt ? &bikeControl->transform() : &player->transform());
}

void GameManager::UnparentPlayer() {
    if (player) player->transform().setParent(nullptr);
}

// The paused clock creeps at 0.001 rather than stopping, so real-time waits and scaled timers still move.
void GameManager::IsGamePaused(bool state) { engine().time().timeScale = state ? 0.001f : 1.0f; }

// Leaves at most one listener on: index 1 of three gives off, on, off, and an index outside the
// list, such as -1, matches none. An empty slot ends the loop.
void GameManager::AudioListnerState(int index) {
    for (int i = 0; i < static_cast<int>(audioListeners.size()); ++i) {
        AudioListener* listener = audioListeners[i].get();
        if (!listener) return;
        listener->setEnabled(i == index);
    }
}

void GameManager::FailObjective() {
    if (!levelManager) return;
    const auto& objectives = levelManager->objectives;
    const int level = levelManager->currentActiveLevel;
    // The range is tested before the slot is read: with three objectives, level 3 is logged and
    // ignored instead of indexing past the end.
    if (level < 0 || level >= static_cast<int>(objectives.size()) || !objectives[level]) {
        engine().log().warning("FailObjective: level " + std::to_string(level) + " has no objective");
        return;
    }
    objectives[level]->ObjectiveFailed();
}

void GameManager::showAds() {
    try {
        AddsCalling::showAds();
    } catch (...) {
        engine().log().info("exception in show ads");
    }
}

void GameManager::showRewardAds() {
    try {
        AddsCalling::ShowReward();
    } catch (...) {
        engine().log().info("exception in show ads");
    }
}

void GameManager::TwoXRewardAds() {
    // Stored before the request, so the value is in place by the time ShowReward runs; SkipReward
    // does the same with 3.
    engine().settings().setInt("RewardState", 2);
    showRewardAds();
}

void GameManager::SkipReward() {
    engine().settings().setInt("RewardState", 3);
    showRewardAds();
}

// CurrentCar is not listed; DriveCar sets it from the car manager.
void GameManager::describe(TypeBuilder<GameManager>& t) {
    t.field("characterMeshses", &GameManager::characterMeshses).field("characterAvatar", &GameManager::characterAvatar)
        .field("player", &GameManager::player).field("characterAnimator", &GameManager::characterAnimator)
        .field("bikeControl", &GameManager::bikeControl).field("uIManager", &GameManager::uIManager)
        .field("cameraManager", &GameManager::cameraManager)
        .field("conversationManager", &GameManager::conversationManager).field("levelManager", &GameManager::levelManager)
        .field("saveManager", &GameManager::saveManager).field("timelineManager", &GameManager::timelineManager)
        .field("hudManager", &GameManager::hudManager).field("carManager", &GameManager::carManager)
        .field("characters", &GameManager::characters).field("audioListeners", &GameManager::audioListeners)
        .field("environment", &GameManager::environment);
    t.op("ChangeCharacter", &GameManager::ChangeCharacter).op("DriveCar", &GameManager::DriveCar)
        .op("DriveBike", &GameManager::DriveBike).op("UnparentPlayer", &GameManager::UnparentPlayer)
        .op("IsGamePaused", &GameManager::IsGamePaused).op("AudioListnerState", &GameManager::AudioListnerState)
        .op("FailObjective", &GameManager::FailObjective).op("showAds", &GameManager::showAds)
        .op("showRewardAds", &GameManager::showRewardAds).op("TwoXRewardAds", &GameManager::TwoXRewardAds)
        .op("SkipReward", &GameManager::SkipReward);
}

}  // namespace game
