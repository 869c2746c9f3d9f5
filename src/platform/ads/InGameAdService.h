#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdMode.h"
#include "platform/ads/AdService.h"

namespace engine {

class Log;

// An ad as the front end draws it over the game, and how long it has left.
struct AdOverlay {
    enum class Kind { Interstitial, Rewarded };
    Kind kind;
    float duration;   // seconds
    float remaining;  // seconds of real time until it closes by itself
    bool personalised;  // the player consented to personalised ads
};

// The game's own ad network: its ads are overlays drawn over the game. An interstitial closes by itself
// after a few seconds of real time; a rewarded video reports its reward when it has run to its end, and
// nothing when the player closes it early. It starts only with a valid application key (9 lowercase
// hexadecimal characters); without one nothing is ever ready.
//
// Around the network sits the wrapper the game expects: once the network is up it loads an interstitial
// and puts up the banner, and it loads the next interstitial whenever one opens, closes or fails to show.
// Rewarded videos load themselves at start and after each one closes.
class InGameAdService : public AdService {
public:
    static constexpr float interstitialSeconds = 4;
    static constexpr float rewardedSeconds = 6;

    InGameAdService(AdMode mode, std::string_view appKey, Log& log);

    bool isInterstitialReady() const override;
    void showInterstitial() override;
    bool isRewardedReady() const override;
    void showRewarded(RewardReport onReward) override;
    void loadBanner() override;
    void destroyBanner() override;
    void setConsent(bool granted) override;
    void advance(float realSeconds) override;

    // The player closes the ad on screen.
    void closeOverlay();
    const std::optional<AdOverlay>& currentOverlay() const { return overlay_; }
    bool bannerShown() const { return bannerShown_; }
    std::optional<bool> consent() const { return consent_; }
    bool started() const { return started_; }
    int interstitialLoads() const { return interstitialLoads_; }

    static bool isValidAppKey(std::string_view key);

private:
    void requireStarted() const;
    void loadInterstitial();
    void loadRewarded();
    void open(AdOverlay::Kind kind, float seconds);
    void close();

    AdMode mode_;
    Log& log_;
    bool started_ = false;
    bool interstitialLoaded_ = false;
    bool rewardedLoaded_ = false;
    bool bannerShown_ = false;
    int interstitialLoads_ = 0;
    std::optional<bool> consent_;
    std::optional<AdOverlay> overlay_;
    RewardReport pendingReward_;
};

}  // namespace engine
