// The pilot's way through the front door and from one level to the next: it chooses each screen's button with
// the pad's D-pad and presses South on it, as a player with a pad does.
#include <algorithm>

#include "app/Pilot.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "platform/core/Scene.h"
#include "platform/input/GamepadSource.h"
#include "platform/ui/MenuNavigator.h"
#include "platform/ui/Ui.h"

namespace app {

using engine::GamepadButton;

namespace {
constexpr float menuGap = 0.25f;        // seconds between presses on a menu, so each reads as its own
constexpr float menuTimeLimit = 60.0f;  // seconds of real time a front-door screen may hold the pilot

bool adOnScreen(engine::Engine& engine) {
    auto* ads = engine.system<engine::AdSystem>();
    auto* service = ads ? dynamic_cast<engine::InGameAdService*>(&ads->service()) : nullptr;
    return service && service->currentOverlay().has_value();
}
}  // namespace

// The front-door screens in the order a new player meets them: the consent, the no-internet panel of the
// splash (only when offline), the main menu's Play and the level selection's first level.
void Pilot::workMenus(engine::Engine& engine) {
    const std::string& scene = engine.activeScene().name();
    if (engine.time().unscaledTime - sceneStart_ > menuTimeLimit) {
        failure_ = "the pilot was stuck on the " + scene + " screen";
        return;
    }
    if (menuConfirmed_ || adOnScreen(engine)) return;
    if (scene == "Start") pressMenuButton(engine, "Canvas/Consent/Accept");
    else if (scene == "splash") pressMenuButton(engine, "Internet/NoInternet/PlayOffline");
    else if (scene == "MainMenu") pressMenuButton(engine, "Canvas/Menu/Play");
    else if (scene == "LevelSelection") pressMenuButton(engine, "Canvas/Levels/Level" + std::to_string(nextLevel_));
}

// On the complete panel: the doubled reward (an ad) where it is offered, then "Next" once the ad is over.
void Pilot::takeNextLevel(engine::Engine& engine) {
    if (menuConfirmed_ || adOnScreen(engine)) return;
    const std::string panel = "HUD/BehaviourCanvas/ObjectiveCompletePanel/";
    if (!rewardTaken_) {
        const engine::SceneObject* offer = engine.activeScene().find(panel + "DoubleReward");
        if (!offer || !offer->activeInHierarchy()) {
            rewardTaken_ = true;
        } else if (pressMenuButton(engine, panel + "DoubleReward")) {
            rewardTaken_ = true;
            menuConfirmed_ = false;
        }
        return;
    }
    pressMenuButton(engine, panel + "Next");
}

// Moves the choice of the menu showing the button at `path` down until it is on the button, then presses
// South; true on the frame it presses. Once pressed, the screen is left to do its work (a second press of
// Play or Next would be a second load).
bool Pilot::pressMenuButton(engine::Engine& engine, const std::string& path) {
    const engine::SceneObject* target = engine.activeScene().find(path);
    if (!target || !target->activeInHierarchy()) return false;
    const auto* item = target->getComponent<engine::Selectable>();
    engine::MenuNavigator* menu = nullptr;
    for (engine::MenuNavigator* navigator : engine.findObjectsOfType<engine::MenuNavigator>())
        if (std::any_of(navigator->items.begin(), navigator->items.end(), [&](const auto& i) { return i.get() == item; }))
            menu = navigator;
    if (!item || !menu || !item->isInteractable() || !menu->chosen()) return false;
    const double now = engine.time().unscaledTime;
    if (now - lastMenuPress_ < menuGap) return false;
    lastMenuPress_ = now;
    if (menu->chosen() != item) {
        tap(GamepadButton::DPadDown);
        return false;
    }
    tap(GamepadButton::South);
    menuConfirmed_ = true;
    return true;
}

}  // namespace app
