/*
 * Simulates an ad network whose ads are timed overlays. The constructor checks the key and loads
 * the first ads; showing one fills overlay_, and advance counts it down and closes it. At most one
 * overlay exists at a time, and closing it loads the next ad of its kind. The mode decides whether
 * loads and shows succeed.
 */
#include "platform/ads/InGameAdService.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

std::optional<AdMode> parseAdMode(std::string_view text) {
    if (text == "ready") return AdMode::Ready;
    if (text == "none") return AdMode::None;
    if (text == "failing") return AdMode::Failing;
    return std::nullopt;
}

bool InGameAdService::isValidAppKey(std::string_view key) {
    return key.size() == 9 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

InGameAdService::InGameAdService(AdMode mode, std::string_view appKey, Log& log) : mode_(mode), log_(log) {
    if (!isValidAppKey(appKey)) {
        log_.warning("ads: the application key '" + std::string(appKey) +
                     "' is not 9 lowercase hexadecimal characters; ads are off");
        // started_ stays false, so both ready checks answer false and showing an ad or loading the
        // banner throws.
        return;
    }
    started_ = true;
    loadInterstitial();
    loadRewarded();
    // In failing mode loadBanner throws; catching it here lets construction finish with the other
    // ads loaded.
    try {
        loadBanner();
    } catch (const AdError& e) {
        log_.warning(std::string("ads: ") + e.what());
    }
}

void InGameAdService::requireStarted() const {
    if (!started_) throw AdError("the ad network is not started");
}

void InGameAdService::loadInterstitial() {
    ++interstitialLoads_;
    // Failing mode counts as loaded too, so the ad looks ready and the error comes only when it is
    // shown.
    interstitialLoaded_ = mode_ != AdMode::None;
}

void InGameAdService::loadRewarded() { rewardedLoaded_ = mode_ != AdMode::None; }

bool InGameAdService::isInterstitialReady() const { return started_ && interstitialLoaded_; }
bool InGameAdService::isRewardedReady() const { return started_ && rewardedLoaded_; }

void InGameAdService::showInterstitial() {
    requireStarted();
    if (overlay_) throw AdError("an ad is already on screen");
    if (!interstitialLoaded_ || mode_ == AdMode::Failing) {
        loadInterstitial();
        throw AdError("the interstitial failed to show");
    }
    interstitialLoaded_ = false;
    open(AdOverlay::Kind::Interstitial, interstitialSeconds);
    // Loads the next one while this one is still open; close loads again, so one shown
    // interstitial adds 2 to interstitialLoads_.
    loadInterstitial();
}

void InGameAdService::showRewarded(RewardReport onReward) {
    requireStarted();
    if (overlay_) throw AdError("an ad is already on screen");
    if (!rewardedLoaded_ || mode_ == AdMode::Failing) {
        loadRewarded();
        throw AdError("the rewarded video failed to show");
    }
    // Unlike an interstitial, the next video is loaded only on closing, so none is ready while
    // this one plays.
    rewardedLoaded_ = false;
    pendingReward_ = std::move(onReward);
    open(AdOverlay::Kind::Rewarded, rewardedSeconds);
}

void InGameAdService::open(AdOverlay::Kind kind, float seconds) {
    // Consent that was never given or refused counts as refused. The value is fixed at opening, so
    // a later setConsent affects only the next ad.
    overlay_ = AdOverlay{kind, seconds, seconds, consent_.value_or(false)};
}

void InGameAdService::close() {
    // Copied first, because the reset destroys the overlay that holds it.
    const AdOverlay::Kind kind = overlay_->kind;
    overlay_.reset();
    // Dropping the report is what makes a video closed early pay nothing.
    pendingReward_ = nullptr;
    if (kind == AdOverlay::Kind::Interstitial)
        loadInterstitial();
    else
        loadRewarded();
}

void InGameAdService::closeOverlay() {
    if (overlay_) close();
}

void InGameAdService::advance(float realSeconds) {
    if (!overlay_) return;
    overlay_->remaining -= realSeconds;
    if (overlay_->remaining > 0) return;
    // Taken out before close, which would clear it. Closing comes before the call, so the report
    // may itself open another ad.
    RewardReport reward = std::move(pendingReward_);
    close();
    if (!reward) return;
    // A report that throws a standard exception is logged and does not break the frame.
    try {
        reward();
    } catch (const std::exception& e) {
        log_.error(std::string("ads: the reward report failed: ") + e.what());
    }
}

void InGameAdService::loadBanner() {
    requireStarted();
    if (mode_ == AdMode::Failing) throw AdError("the banner failed to load");
    // With no ads on offer the call succeeds but shows no banner; only failing mode throws.
    bannerShown_ = mode_ == AdMode::Ready;
}

void InGameAdService::destroyBanner() { bannerShown_ = false; }

void InGameAdService::setConsent(bool granted) { consent_ = granted; }

}  // namespace engine
