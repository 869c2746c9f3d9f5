#include "ads/AddsMain.h"

#include <cstdint>

#include "ads/AddsCalling.h"
#include "core/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"
#include "ui/MainMenu.h"

namespace game {

using namespace engine;

void AddsMain::start() {
    if (Instance && Instance.get() != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    object().dontDestroyOnLoad();
}

void AddsMain::AnyAdInterstitial() { AddsCalling::showAds(); }

// Grants whatever "RewardState" was stored last.
void AddsMain::AnyAdReward() { AddsCalling::ShowReward(); }

// State 1 is the main menu's reward, state 2 the doubled reward at a level's end.
void AddsMain::RewardSystem() {
    const int state = engine().settings().getInt("RewardState");
    if (state == 1 && MainMenu::Instance) MainMenu::Instance->AdCash(RewardCash);
    if (state != 2 || !SaveManager::Instance) return;
    // Doubled as 32-bit cash arithmetic is: wrapping, never undefined.
    const int doubled = static_cast<int>(2u * static_cast<std::uint32_t>(RewardCash));
    SaveManager::Instance->AdCash(doubled);
}

void AddsMain::describe(TypeBuilder<AddsMain>& t) {
    t.field("RewardCash", &AddsMain::RewardCash).field("RewardCashTestText", &AddsMain::RewardCashTestText);
    t.op("AnyAdInterstitial", &AddsMain::AnyAdInterstitial).op("AnyAdReward", &AddsMain::AnyAdReward)
        .op("RewardSystem", &AddsMain::RewardSystem);
}

}  // namespace game
