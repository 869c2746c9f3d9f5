// Ad placements: the promotion panel fallback, guarded failures and the reward flow.
#include <gtest/gtest.h>

#include "ads/AddsCalling.h"
#include "ads/AddsMain.h"
#include "ads/BundleIdList.h"
#include "ads/TestLoadScene.h"
#include "core/SaveManager.h"
#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "platform/core/SceneManager.h"
#include "support/GameEngine.h"

using namespace test;
using game::AddsCalling;
using game::AddsMain;

namespace {

// Frames that outlast a rewarded video at 60 frames per second; the cast drops a fraction, and the
// two extra frames make up for it.
const int watchFrames = static_cast<int>(InGameAdService::rewardedSeconds * 60) + 2;

// An ad service whose readiness the test sets, counting what is shown.
struct ScriptedAds : AdService {
    // Nothing is ready by default, so a test that sets neither flag gets the fallback path.
    bool interstitialReady = false;
    bool rewardedReady = false;
    int interstitials = 0;
    int rewarded = 0;
    bool isInterstitialReady() const override { return interstitialReady; }
    void showInterstitial() override { ++interstitials; }
    bool isRewardedReady() const override { return rewardedReady; }
    // The report callback is dropped, so no reward can come out of this service, whatever the test
    // waits for.
    void showRewarded(RewardReport) override { ++rewarded; }
    void loadBanner() override {}
    void destroyBanner() override {}
    void setConsent(bool) override {}
    void advance(float) override {}
};

struct AdsScene : GameEngine {
    template <class Service>
    Service& useAds(std::unique_ptr<Service> service) {
        // The reference is taken before the pointer is moved away. The move hands over ownership
        // but leaves the service at the same address, so the test can go on using it.
        Service& s = *service;
        addSystem<AdSystem>(std::move(service));
        return s;
    }
    InGameAdService& inGameAds(AdMode mode = AdMode::Ready) {
        return useAds(std::make_unique<InGameAdService>(mode, adKey, log()));
    }
    AddsMain& addsMain(int rewardCash) {
        // Created inactive, so that RewardCash is set before the component is activated; the one
        // frame afterwards lets it start. When an AddsMain already exists the new one is removed,
        // and the returned reference must not be used.
        SceneObject& o = activeScene().createObject("AddsMain", nullptr, false);
        AddsMain& m = o.addComponent<AddsMain>();
        m.RewardCash = rewardCash;
        o.setActive(true);
        frames(1);
        return m;
    }
    // Init() is called by hand, so the manager is set up without a frame having to run.
    void saveManager() { instantiateEmpty("SaveManager").addComponent<game::SaveManager>().Init(); }
    // "Big" with the panel as child 1, the panel's first child and that one's first child, all hidden.
    void promotionPanel() {
        SceneObject& big = activeScene().createObject("Big");
        // Title fills child index 0, which puts the panel at index 1.
        activeScene().createObject("Title", &big.transform());
        SceneObject& panel = activeScene().createObject("Panel", &big.transform(), false);
        SceneObject& frame = activeScene().createObject("Frame", &panel.transform(), false);
        activeScene().createObject("Apps", &frame.transform(), false);
    }
    // Reads the object's own switch, not its parents': an object can count as shown under a hidden
    // parent. The path must exist, because the result of find() is used unchecked.
    bool shown(const char* path) { return activeScene().find(path)->activeSelf(); }
};

TEST(AddsCalling, WithoutAReadyInterstitialThePromotionPanelShows) {
    AdsScene e;
    ScriptedAds& ads = e.useAds(std::make_unique<ScriptedAds>());
    e.promotionPanel();
    AddsCalling::showAds();
    EXPECT_EQ(ads.interstitials, 0);
    EXPECT_TRUE(e.shown("Big/Panel"));
    EXPECT_TRUE(e.shown("Big/Panel/Frame/Apps"));
    // Apps is switched on while its parent Frame keeps its own switch off, so the panel and its
    // innermost object change but not the one between.
    EXPECT_FALSE(e.shown("Big/Panel/Frame"));
    EXPECT_FALSE(e.log().contains("Ads Error"));

    // Readiness is asked again on each call, so the same scene now gets the interstitial.
    ads.interstitialReady = true;
    AddsCalling::showAds();
    EXPECT_EQ(ads.interstitials, 1);
}

TEST(AddsCalling, APanelWithoutInnerObjectsStillShows) {
    AdsScene e;
    e.useAds(std::make_unique<ScriptedAds>());
    SceneObject& big = e.activeScene().createObject("Big");
    e.activeScene().createObject("Title", &big.transform());
    e.activeScene().createObject("Panel", &big.transform(), false);
    AddsCalling::showAds();
    EXPECT_TRUE(e.shown("Big/Panel"));
    // The missing inner objects must not be reported as a failure; only the panel itself is
    // required.
    EXPECT_FALSE(e.log().contains("Ads Error"));
}

TEST(AddsCalling, EveryFailureIsLoggedAsAnAdsErrorAndPlayGoesOn) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, as the lambdas below capture nothing. An empty setUp
        // leaves the engine without an ad service.
        void (*setUp)(AdsScene&);
        void (*call)();
    };
    const Case cases[] = {
        {"no Big", [](AdsScene& e) { e.useAds(std::make_unique<ScriptedAds>()); }, AddsCalling::showAds},
        {"Big without a panel", [](AdsScene& e) {
             e.useAds(std::make_unique<ScriptedAds>());
             e.activeScene().createObject("Big");
         }, AddsCalling::showAds},
        {"no rewarded video and no Big", [](AdsScene& e) { e.useAds(std::make_unique<ScriptedAds>()); },
         AddsCalling::ShowReward},
        {"a failing interstitial", [](AdsScene& e) { e.inGameAds(AdMode::Failing); }, AddsCalling::showAds},
        {"a failing rewarded video", [](AdsScene& e) { e.inGameAds(AdMode::Failing); }, AddsCalling::ShowReward},
        {"a failing banner", [](AdsScene& e) { e.inGameAds(AdMode::Failing); }, AddsCalling::LoadBanner},
        {"no ad service: interstitial", [](AdsScene&) {}, AddsCalling::showAds},
        {"no ad service: reward", [](AdsScene&) {}, AddsCalling::ShowReward},
        {"no ad service: banner", [](AdsScene&) {}, AddsCalling::LoadBanner},
        {"no ad service: banner removal", [](AdsScene&) {}, AddsCalling::DestroyBanner},
    };
    for (const Case& c : cases) {
        // A fresh engine per case starts with an empty log, so the count below belongs to this
        // call alone.
        AdsScene e;
        c.setUp(e);
        EXPECT_NO_THROW(c.call()) << c.name;
        // Exactly one entry, also for ShowReward without a ready video, which falls back to the
        // panel and fails there.
        EXPECT_EQ(e.log().count("Ads Error"), 1u) << c.name;
    }
}

TEST(AddsCalling, TheBannerComesAndGoes) {
    AdsScene e;
    InGameAdService& ads = e.inGameAds();
    // Removal comes first, with no banner loaded by the test: none is shown after it, and the
    // later load still works.
    AddsCalling::DestroyBanner();
    EXPECT_FALSE(ads.bannerShown());
    AddsCalling::LoadBanner();
    EXPECT_TRUE(ads.bannerShown());
}

TEST(AdReward, ADoubledRewardWatchedToTheEndAddsTwiceTheRewardCash) {
    AdsScene e;
    InGameAdService& ads = e.inGameAds();
    e.saveManager();
    AddsMain& main = e.addsMain(50);
    // Written after both components are set up, so nothing they store while starting can replace
    // it.
    e.prefs().setInt("Cash", 100);
    e.prefs().setInt("RewardState", 2);
    AddsCalling::ShowReward();
    // Stops the test here when no video came up, before the overlay is dereferenced.
    ASSERT_TRUE(ads.currentOverlay());
    EXPECT_EQ(ads.currentOverlay()->kind, AdOverlay::Kind::Rewarded);
    e.frames(watchFrames);
    // The doubled reward is 2 * 50, so 100 becomes 200.
    EXPECT_EQ(e.prefs().getInt("Cash"), 200);

    main.AnyAdReward();  // "RewardState" is still 2
    e.frames(watchFrames);
    // Watching a second video pays another 100, which shows that the state is not used up by the
    // first reward.
    EXPECT_EQ(e.prefs().getInt("Cash"), 300);
}

TEST(AdReward, OtherStatesAVideoClosedEarlyAndAMissingHandlerGrantNothing) {
    struct Case {
        const char* name;
        // State 2 is the one that pays. The last two cases use it, so there the early close or the
        // missing handler is what stops the reward.
        int state;
        bool closeEarly;
        bool handlerGone;
    };
    const Case cases[] = {
        {"skipped", 3, false, false},
        {"never set", 0, false, false},
        {"unknown state", 7, false, false},
        {"closed early", 2, true, false},
        {"handler gone", 2, false, true},
    };
    for (const Case& c : cases) {
        AdsScene e;
        InGameAdService& ads = e.inGameAds();
        e.saveManager();
        AddsMain& main = e.addsMain(50);
        e.prefs().setInt("Cash", 100);
        // Zero stands for a key that was never written, so nothing is stored for it.
        if (c.state) e.prefs().setInt("RewardState", c.state);
        AddsCalling::ShowReward();
        ASSERT_TRUE(ads.currentOverlay()) << c.name;
        // Half the frames leave the video still running when it is closed or its handler
        // destroyed.
        e.frames(watchFrames / 2);
        if (c.closeEarly) ads.closeOverlay();
        if (c.handlerGone) e.destroy(main.object());
        // A full watch follows, so a video left open reaches its end and a late reward would show
        // up in the cash.
        e.frames(watchFrames);
        EXPECT_EQ(e.prefs().getInt("Cash"), 100) << c.name;
    }
}

TEST(AdReward, WithoutARewardedVideoTheInterstitialOrThePanelShowsAndNothingIsGranted) {
    for (bool interstitialReady : {true, false}) {
        AdsScene e;
        ScriptedAds& ads = e.useAds(std::make_unique<ScriptedAds>());
        ads.interstitialReady = interstitialReady;
        e.promotionPanel();
        e.saveManager();
        e.addsMain(50);
        e.prefs().setInt("Cash", 100);
        // With state 2 a granted reward would raise the cash to 200, so an unchanged 100 proves
        // that none was paid.
        e.prefs().setInt("RewardState", 2);
        AddsCalling::ShowReward();
        e.frames(watchFrames);
        EXPECT_EQ(ads.rewarded, 0);
        EXPECT_EQ(ads.interstitials, interstitialReady ? 1 : 0);
        // Exactly one of the two fallbacks appears: the panel stays hidden when the interstitial
        // was ready.
        EXPECT_EQ(e.shown("Big/Panel"), !interstitialReady);
        EXPECT_EQ(e.prefs().getInt("Cash"), 100);
    }
}

TEST(AddsMain, TheFirstOneLivesAcrossSceneLoadsAndLaterOnesGo) {
    AdsScene e;
    e.inGameAds();
    AddsMain& first = e.addsMain(50);
    EXPECT_EQ(AddsMain::Instance.get(), &first);
    // The returned reference is ignored because this second component is gone after the frame that
    // addsMain() runs.
    e.addsMain(80);
    EXPECT_EQ(AddsMain::Instance.get(), &first);
    EXPECT_EQ(e.findObjectsOfType<AddsMain>().size(), 1u);
    // Loading another scene must not take the first one with it, although it was created in the
    // scene being left.
    e.scenes().loadNow("MainMenu");
    e.frames(1);
    EXPECT_EQ(AddsMain::Instance.get(), &first);
}

TEST(TestLoadScene, LoadsItsSceneAndShowsAds) {
    AdsScene e;
    InGameAdService& ads = e.inGameAds();
    auto& loader = e.instantiateEmpty("Loader").addComponent<game::TestLoadScene>();
    loader.showReward();
    EXPECT_EQ(ads.currentOverlay()->kind, AdOverlay::Kind::Rewarded);
    // The first overlay is closed so that the next one seen comes from showInterstitial().
    ads.closeOverlay();
    loader.showInterstitial();
    EXPECT_EQ(ads.currentOverlay()->kind, AdOverlay::Kind::Interstitial);
    loader.SceneToLoad = "MainMenu";
    loader.SwitchScene();
    e.frames(1);
    EXPECT_EQ(e.activeScene().name(), "MainMenu");
}

// Unlike AddsMain, where the first instance stays, a newer BundleIdList takes the place of the
// older one.
TEST(BundleIdList, TheLastOneCreatedIsTheInstance) {
    AdsScene e;
    e.instantiateEmpty("A").addComponent<game::BundleIdList>();
    auto& second = e.instantiateEmpty("B").addComponent<game::BundleIdList>();
    EXPECT_EQ(game::BundleIdList::instance.get(), &second);
    EXPECT_TRUE(second.urls.empty());
}

}  // namespace
