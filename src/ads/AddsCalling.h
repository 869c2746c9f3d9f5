#pragma once

namespace game {

// The ad placements every part of the game calls. No failure gets out: each one is logged as "Ads Error".
class AddsCalling {
public:
    // An interstitial, or the game's own promotion panel when none is ready.
    static void showAds();
    // A rewarded video, or showAds() when none is ready (then nothing is rewarded).
    static void ShowReward();
    static void LoadBanner();
    static void DestroyBanner();
    // Passes the player's consent to personalised ads on to the ad network.
    static void SetConsent(bool granted);
};

}  // namespace game
