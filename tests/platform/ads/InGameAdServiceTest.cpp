// The in-game ad network: its modes, its overlays in real time, rewards, the wrapper's reloads and consent.
#include <gtest/gtest.h>

#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "support/Probe.h"

using namespace test;

namespace {


// Failing is the mode that separates being ready from succeeding: the ads report ready, yet
// showing one throws. A caller therefore has to expect AdError even after a positive ready check.
TEST(InGameAds, ModesDecideWhatIsReadyAndWhatFails) {
    struct Case {
        AdMode mode;
        bool ready;
        bool showFails;
        bool banner;
    };
    const Case cases[] = {
        {AdMode::Ready, true, false, true},
        {AdMode::None, false, true, false},
        {AdMode::Failing, true, true, false},
    };
    for (const Case& c : cases) {
        Log log;
        InGameAdService ads(c.mode, adKey, log);
        // Starting depends on the key and not on the mode, so this holds for None and Failing as
        // well.
        EXPECT_TRUE(ads.started());
        EXPECT_EQ(ads.isInterstitialReady(), c.ready);
        EXPECT_EQ(ads.isRewardedReady(), c.ready);
        EXPECT_EQ(ads.bannerShown(), c.banner);  // the wrapper puts the banner up at start
        if (c.showFails) {
            EXPECT_THROW(ads.showInterstitial(), AdError);
            EXPECT_THROW(ads.showRewarded([] {}), AdError);
            EXPECT_FALSE(ads.currentOverlay());
        } else {
            EXPECT_NO_THROW(ads.showInterstitial());
            EXPECT_TRUE(ads.currentOverlay());
        }
    }
    Log log;
    // One failure takes two routes: a direct loadBanner throws it, while the attempt during
    // construction only logs it, so the service still comes up.
    InGameAdService failing(AdMode::Failing, adKey, log);
    EXPECT_THROW(failing.loadBanner(), AdError);
    EXPECT_TRUE(log.contains("the banner failed to load"));  // the wrapper's own attempt at start is logged
}

TEST(InGameAds, WithoutAValidApplicationKeyNothingStarts) {
    for (const char* bad : {"", "1A2B3C4D5", "1a2b3c4d", "1a2b3c4d5e", "1a2b3c4g5"}) {
        Log log;
        // A bad key does not make the constructor throw. The service exists, has nothing ready,
        // and refuses each request with AdError.
        InGameAdService ads(AdMode::Ready, bad, log);
        EXPECT_FALSE(ads.started()) << bad;
        EXPECT_FALSE(ads.isInterstitialReady());
        EXPECT_FALSE(ads.isRewardedReady());
        EXPECT_FALSE(ads.bannerShown());
        EXPECT_THROW(ads.showInterstitial(), AdError);
        EXPECT_THROW(ads.loadBanner(), AdError);
        EXPECT_TRUE(log.contains("ads are off"));
    }
}

TEST(InGameAds, TheInterstitialClosesByItselfAfterItsTime) {
    Log log;
    InGameAdService ads(AdMode::Ready, adKey, log);
    ads.showInterstitial();
    ASSERT_TRUE(ads.currentOverlay());
    EXPECT_EQ(ads.currentOverlay()->kind, AdOverlay::Kind::Interstitial);
    // The refused call leaves the open interstitial alone; its remaining time is read below.
    EXPECT_THROW(ads.showRewarded([] {}), AdError);  // one ad at a time
    ads.advance(InGameAdService::interstitialSeconds - 0.1f);
    ASSERT_TRUE(ads.currentOverlay());
    EXPECT_NEAR(ads.currentOverlay()->remaining, 0.1f, 1e-4f);
    ads.advance(0.1f);
    EXPECT_FALSE(ads.currentOverlay());
}

TEST(InGameAds, ARewardIsReportedOnlyWhenTheVideoRunsToItsEnd) {
    Log log;
    InGameAdService ads(AdMode::Ready, adKey, log);
    int rewards = 0;
    ads.showRewarded([&] { ++rewards; });
    EXPECT_FALSE(ads.isRewardedReady());
    ads.advance(InGameAdService::rewardedSeconds - 0.5f);
    // Half a second is left. Closing now drops the pending reward, so the ten seconds that follow
    // cannot pay it out.
    ads.closeOverlay();  // closed early
    ads.advance(10);
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(ads.isRewardedReady());  // the next video loads when one closes

    ads.showRewarded([&] { ++rewards; });
    // Reaching exactly the full length counts as watched to the end.
    ads.advance(InGameAdService::rewardedSeconds);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.currentOverlay());
    ads.advance(10);
    EXPECT_EQ(rewards, 1);
}

TEST(InGameAds, AFailingRewardReportIsLoggedAndTheServiceGoesOn) {
    Log log;
    InGameAdService ads(AdMode::Ready, adKey, log);
    ads.showRewarded([] { throw std::runtime_error("no cash"); });
    // The report is called from inside advance. Its exception must not get out of there, or the
    // overlay would not be cleared and the next video not loaded.
    ads.advance(InGameAdService::rewardedSeconds);
    EXPECT_TRUE(log.contains("the reward report failed: no cash"));
    EXPECT_TRUE(ads.isRewardedReady());
}

TEST(InGameAds, TheWrapperLoadsTheNextInterstitialWhenOneOpensClosesOrFails) {
    Log log;
    InGameAdService ready(AdMode::Ready, adKey, log);
    EXPECT_EQ(ready.interstitialLoads(), 1);  // preloaded at start
    ready.showInterstitial();
    EXPECT_EQ(ready.interstitialLoads(), 2);  // opened
    EXPECT_TRUE(ready.isInterstitialReady());
    ready.closeOverlay();
    EXPECT_EQ(ready.interstitialLoads(), 3);  // closed

    InGameAdService failing(AdMode::Failing, adKey, log);
    EXPECT_THROW(failing.showInterstitial(), AdError);
    // One load at the start and one after the failed show make two.
    EXPECT_EQ(failing.interstitialLoads(), 2);  // failed to show
}

TEST(InGameAds, BannerAndConsent) {
    Log log;
    InGameAdService ads(AdMode::Ready, adKey, log);
    EXPECT_FALSE(ads.consent());
    ads.destroyBanner();
    EXPECT_FALSE(ads.bannerShown());
    ads.loadBanner();
    EXPECT_TRUE(ads.bannerShown());

    ads.showInterstitial();
    // Without consent an ad is shown all the same, only not personalised. Consent given between
    // two ads shows in the next one.
    EXPECT_FALSE(ads.currentOverlay()->personalised);
    ads.closeOverlay();
    ads.setConsent(true);
    EXPECT_EQ(ads.consent(), true);
    ads.showInterstitial();
    EXPECT_TRUE(ads.currentOverlay()->personalised);
}

TEST(InGameAds, TheAdSystemRunsOverlaysInRealTimeWhileTheGameIsPaused) {
    TestEngine e;
    auto service = std::make_unique<InGameAdService>(AdMode::Ready, adKey, e.log());
    // Taken before the pointer is moved away. It stays valid because the ad system keeps the
    // service alive.
    InGameAdService& ads = *service;
    e.addSystem<AdSystem>(std::move(service));
    // In game time the overlay would now last a thousand times as long, so its closing on schedule
    // below proves that real time is used.
    e.time().timeScale = 0.001f;
    e.frames(1);
    e.system<AdSystem>()->service().showInterstitial();
    // At 60 frames a second this stops one frame short of the end. The two frames after it pass
    // the end with one to spare for rounding.
    e.frames(static_cast<int>(InGameAdService::interstitialSeconds * 60) - 1);
    EXPECT_TRUE(ads.currentOverlay());
    e.frames(2);
    EXPECT_FALSE(ads.currentOverlay());
}

TEST(InGameAds, ModesByName) {
    EXPECT_EQ(parseAdMode("ready"), AdMode::Ready);
    EXPECT_EQ(parseAdMode("none"), AdMode::None);
    EXPECT_EQ(parseAdMode("failing"), AdMode::Failing);
    // Names must match in case, and an unknown one gives an empty result instead of a default
    // mode.
    EXPECT_FALSE(parseAdMode("Ready"));
    EXPECT_FALSE(parseAdMode(""));
}

}  // namespace
