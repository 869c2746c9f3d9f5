/*
 * Passes the game's ad requests to the engine's ad service, with a chain of fallbacks: a rewarded
 * video gives way to an interstitial, and that to the promotion panel in the scene. Each public
 * method takes the current engine, works inside a try block and logs a std::exception instead of
 * letting it out.
 */
#include "ads/AddsCalling.h"

#include <stdexcept>

#include "ads/AddsMain.h"
#include "platform/ads/AdSystem.h"
#include "platform/core/Engine.h"

namespace game {

using namespace engine;

namespace {

// Throws when no AdSystem was added, so that case ends in the callers' catch blocks like a failure
// of the service itself.
AdService& adService(Engine& e) {
    AdSystem* ads = e.system<AdSystem>();
    if (!ads) throw std::runtime_error("no ad service is running");
    return ads->service();
}

void logAdsError(Engine& e, const std::exception& failure) { e.log().info(std::string("Ads Error: ") + failure.what()); }

// The panel is child 1 of the object "Big"; the innermost of its first descendants is switched on with it.
void showPromotionPanel(Engine& e) {
    SceneObject* big = e.find("Big");
    if (!big) throw std::runtime_error("no object named Big for the promotion panel");
    Transform* panel = big->transform().child(1);
    if (!panel) throw std::runtime_error("Big has no promotion panel (child 1)");
    panel->object().setActive(true);
    // A panel without a child or grandchild is still shown; only this extra activation is left
    // out.
    Transform* first = panel->child(0);
    if (Transform* innermost = first ? first->child(0) : nullptr) innermost->object().setActive(true);
}

// The instance is looked up when the reward is granted, not when the video is asked for, so
// without an AddsMain at that moment nothing is granted.
void grantReward() {
    if (AddsMain* main = AddsMain::Instance.get()) main->RewardSystem();
}

}  // namespace

void AddsCalling::showAds() {
    Engine& e = Engine::current();
    try {
        AdService& ads = adService(e);
        if (ads.isInterstitialReady())
            ads.showInterstitial();
        else
            showPromotionPanel(e);
    } catch (const std::exception& failure) {
        logAdsError(e, failure);
    }
}

void AddsCalling::ShowReward() {
    Engine& e = Engine::current();
    try {
        AdService& ads = adService(e);
        if (ads.isRewardedReady())
            ads.showRewarded(grantReward);
        else
            showAds();
    } catch (const std::exception& failure) {
        logAdsError(e, failure);
    }
}

void AddsCalling::LoadBanner() {
    Engine& e = Engine::current();
    try {
        adService(e).loadBanner();
    } catch (const std::exception& failure) {
        logAdsError(e, failure);
    }
}

void AddsCalling::DestroyBanner() {
    Engine& e = Engine::current();
    try {
        adService(e).destroyBanner();
    } catch (const std::exception& failure) {
        logAdsError(e, failure);
    }
}

void AddsCalling::SetConsent(bool granted) {
    Engine& e = Engine::current();
    try {
        adService(e).setConsent(granted);
    } catch (const std::exception& failure) {
        logAdsError(e, failure);
    }
}

}  // namespace game
