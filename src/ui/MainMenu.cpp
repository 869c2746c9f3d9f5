/*
 * Runs the main menu's actions: showing and changing the stored cash, loading the level selection,
 * playing sounds, and passing ad, link and quit requests on. The cash lives in the stored settings
 * and not in a field, so a change goes through setCash, which also rewrites the labels. Loading
 * raises the loading screen, then one routine waits and starts the load while a second one follows
 * its progress.
 */
#include "ui/MainMenu.h"

#include "ads/AddsCalling.h"
#include "audio/AudioController.h"
#include "core/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/data/TypeRegistry.h"
#include "platform/device/Device.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"
#include "ui/Loading.h"

namespace game {

using namespace engine;

namespace {
constexpr int revealSound = 4;
}

void MainMenu::awake() {
    Instance = this;
    // Leaving a level from its end panel or the pause menu leaves the clock stopped or crawling; the menu's
    // waits need it running.
    engine().time().timeScale = 1;
    // Adding nothing leaves the total as it is and fills the labels with it.
    setCash(0);
}

void MainMenu::start() {
    if (character) character->setActive(false);
}

int MainMenu::Cash() const { return engine().settings().getInt("Cash", 0); }

void MainMenu::setCash(int value) {
    // The labels get the total that comes back, not `value`: with 500 stored, -200 shows "300".
    const std::string text = std::to_string(addToStoredCash(engine().settings(), value));
    for (const Ref<Text>& label : cashText) {
        if (!label) return;
        label->text = text;
    }
}

void MainMenu::playLevel() { Loading(); }

void MainMenu::Loading() {
    // A second press while the first is loading would load the next scene twice.
    if (loading_) return;
    if (character) character->setActive(false);
    // Checked before `loading_` is set, so a missing screen or slider doesn't leave the menu
    // locked against another press.
    if (!showLoadingScreen(LoadingScreen)) return;
    loading_ = true;
    startRoutine(menuLoad("LevelSelection"));
}

Routine MainMenu::menuLoad(std::string scene) {
    co_await WaitForSeconds{2};
    auto load = engine().scenes().loadSceneAsync(scene);
    // Runs beside this routine on the same load: it updates the screen and reports a failure,
    // while this one only waits to release `loading_`.
    startRoutine(followLoad(LoadingScreen, load, scene, loadError));
    while (!load->isDone()) co_await NextFrame{};
    loading_ = false;  // reached only when the load failed: the player may try again
}

// Reveals the menu once the intro is over; the sound is requested even when no object is set to be
// shown.
void MainMenu::AnimationEvent() {
    if (AfterFade) AfterFade->setActive(true);
    PlayAudio(revealSound);
}

void MainMenu::PlayAudio(int index) {
    if (AudioController* audio = AudioController::audioControllerInstance.get()) audio->PlaySFX(index);
}

// An exception from the ad call is caught and logged, so the menu carries on without the ad.
void MainMenu::showAds() {
    try {
        AddsCalling::showAds();
    } catch (...) {
        engine().log().info("exception in show ads");
    }
}

void MainMenu::showRewardAds() {
    // Stored before the video is requested, so the value is already there when the call runs; it
    // stays at 1 if the call throws.
    engine().settings().setInt("RewardState", 1);
    try {
        AddsCalling::ShowReward();
    } catch (...) {
        engine().log().info("exception in show ads");
    }
}

void MainMenu::PolicyState(std::string URLstate) {
    if (Device* device = engine().system<Device>()) device->openAddress(URLstate);
}

void MainMenu::Quit() {
    if (Device* device = engine().system<Device>()) device->quit();
}

void MainMenu::describe(TypeBuilder<MainMenu>& t) {
    t.field("LoadingScreen", &MainMenu::LoadingScreen).field("cashText", &MainMenu::cashText)
        .field("AfterFade", &MainMenu::AfterFade).field("character", &MainMenu::character)
        .field("loadError", &MainMenu::loadError);
    t.op("playLevel", &MainMenu::playLevel).op("Loading", &MainMenu::Loading).op("AdCash", &MainMenu::AdCash)
        .op("RewardCash", &MainMenu::RewardCash).op("AnimationEvent", &MainMenu::AnimationEvent)
        .op("PlayAudio", &MainMenu::PlayAudio).op("showAds", &MainMenu::showAds)
        .op("showRewardAds", &MainMenu::showRewardAds).op("PolicyState", &MainMenu::PolicyState).op("Quit", &MainMenu::Quit);
}

}  // namespace game
