#pragma once
#include <functional>
#include <stdexcept>

namespace engine {

// What an ad call reports when the network cannot do it; callers catch it.
class AdError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs when a rewarded video has been watched to its end.
using RewardReport = std::function<void()>;

// The ad network as the game uses it: interstitials, rewarded videos, a banner and the player's consent.
class AdService {
public:
    virtual ~AdService() = default;
    virtual bool isInterstitialReady() const = 0;
    // Throws AdError when the ad cannot be shown.
    virtual void showInterstitial() = 0;
    virtual bool isRewardedReady() const = 0;
    // Throws AdError when the video cannot be shown. `onReward` runs in a later frame, on the main thread,
    // once the video has been watched to its end; a video closed early reports nothing.
    virtual void showRewarded(RewardReport onReward) = 0;
    // Throws AdError when the banner cannot be loaded.
    virtual void loadBanner() = 0;
    virtual void destroyBanner() = 0;
    // Consent to personalised ads.
    virtual void setConsent(bool granted) = 0;
    // Moves the ad on screen on by `realSeconds` of real time; called once a frame.
    virtual void advance(float realSeconds) = 0;
};

}  // namespace engine
