// The road from launch to play on the shipped scenes: consent, splash, main menu and level selection.
#include <gtest/gtest.h>

#include <climits>

#include "platform/ads/AdSystem.h"
#include "platform/ads/InGameAdService.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/Internet.h"
#include "ui/LevelSelection.h"
#include "ui/MainMenu.h"
#include "ui/UserConsent.h"

using namespace test;

namespace {

struct Flow : GameEngine {
    Flow() { addRunSystems(); }
    Device& device() { return *system<Device>(); }
    // The cast is unchecked, so it holds only while the engine's ad system runs an
    // InGameAdService.
    InGameAdService& ads() { return static_cast<InGameAdService&>(system<AdSystem>()->service()); }
    bool shown(std::string_view path) { return at(path).activeInHierarchy(); }
    std::string scene() { return activeScene().name(); }
    void click(std::string_view path) { get<Button>(path).click(); }
    // Frames until the active scene is `name`, at most `limit`; how many it took.
    int framesUntil(std::string_view name, int limit = 400) {
        // A frame runs before each comparison, so a scene that is already active counts as 1, not
        // 0. A scene that never comes gives -1, which fails the callers' lower bounds too.
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (scene() == name) return n;
        }
        return -1;
    }
};

TEST(UserConsent, AskedOnceAndPassedToTheAdNetworkAtEveryStart) {
    Flow first;
    first.scenes().loadNow("Start");
    first.frames(5);
    EXPECT_TRUE(first.shown("Canvas/Consent"));
    EXPECT_EQ(first.scene(), "Start") << "nothing else loads before the player answers";
    first.click("Canvas/Consent/LearnMore");
    EXPECT_TRUE(first.shown("Canvas/Consent/Privacy"));
    first.click("Canvas/Consent/Accept");
    first.frames(1);
    EXPECT_EQ(first.prefs().getInt("UserConsent"), 1);
    EXPECT_EQ(first.ads().consent(), true);
    EXPECT_EQ(first.scene(), "splash");

    // The next launch, on the same store: no panel, consent given to the new run's ad network.
    Flow next;
    // The answer is stored by hand, so this half rests on the value 1 alone and not on anything
    // the first run left behind.
    next.prefs().setInt("UserConsent", 1);
    next.scenes().loadNow("Start");
    next.frames(1);
    EXPECT_EQ(next.ads().consent(), true);
    EXPECT_EQ(next.scene(), "splash");
}

TEST(Internet, TheSplashWaitsForTheInternetOrTheOfflineChoice) {
    Flow e;
    e.device().setReachabilityOverride(false);
    e.scenes().loadNow("splash");
    // At sixty frames a second this is five seconds, well past the two the splash normally takes,
    // so only the missing connection can be holding it.
    e.frames(300);
    EXPECT_EQ(e.scene(), "splash") << "no load without the internet";
    EXPECT_TRUE(e.shown("Internet/NoInternet"));

    e.click("Internet/NoInternet/PlayOffline");
    // Counting starts at the click: two seconds are 120 frames, and the upper bound leaves six
    // more for the scene to change.
    const int frames = e.framesUntil("MainMenu");
    EXPECT_GE(frames, 120) << "two seconds after the choice";
    EXPECT_LE(frames, 126);
    EXPECT_FALSE(e.shown("Internet/NoInternet")) << "offline play is not nagged again";
    // The device is still offline here. The small notice stays as a reminder while the panel that
    // asks for a choice does not return.
    EXPECT_TRUE(e.shown("Internet/Notice"));
    EXPECT_FALSE(e.shown("Canvas/Menu/FreeCash")) << "no ad offer offline";
}

TEST(Internet, OnlineTheMenuLoadsOnceAndALostConnectionShowsOverMenusButNotOverPlay) {
    Flow e;
    e.scenes().loadNow("splash");
    const int frames = e.framesUntil("MainMenu");
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 126);
    e.frames(200);
    EXPECT_EQ(e.scene(), "MainMenu") << "the watcher loads the menu once";
    EXPECT_TRUE(e.shown("Canvas/Menu/FreeCash"));

    e.device().setReachabilityOverride(false);
    e.frames(2);
    EXPECT_TRUE(e.shown("Internet/NoInternet"));
    EXPECT_FALSE(e.shown("Canvas/Menu/FreeCash"));
    e.device().setReachabilityOverride(true);
    e.frames(2);
    EXPECT_FALSE(e.shown("Internet/NoInternet"));
    EXPECT_EQ(e.scene(), "MainMenu") << "nothing loads when it returns";

    // The level is loaded while still online, so the connection is lost during play and not before
    // it.
    e.scenes().loadNow("Sandbox");
    e.device().setReachabilityOverride(false);
    e.frames(2);
    EXPECT_FALSE(e.shown("Internet/NoInternet")) << "the panel would cover the game and its end panels";
    EXPECT_TRUE(e.shown("Internet/Notice"));
    // The notice lies over the running game, so it must let touches through to the controls
    // beneath it.
    EXPECT_FALSE(e.get<CanvasGroup>("Internet/Notice").blocksRaycasts);
}

TEST(MainMenu, ShowsTheStoredCashAndAddsWithWrapAround) {
    Flow e;
    e.prefs().setInt("Cash", 1250);
    e.scenes().loadNow("MainMenu");
    e.frames(1);
    game::MainMenu& menu = e.get<game::MainMenu>("Menu");
    EXPECT_EQ(e.get<Text>("Canvas/Menu/Cash/Value").text, "1250");
    // The amount is signed: 1250 - 250 leaves 1000, and both the store and the label must follow
    // without another frame.
    menu.AdCash(-250);
    EXPECT_EQ(e.prefs().getInt("Cash"), 1000);
    EXPECT_EQ(e.get<Text>("Canvas/Menu/Cash/Value").text, "1000");
    // The total is changed in the store behind the menu's back, so AdCash has to read it afresh.
    // Adding to a remembered 1000 would give 1001 instead of the wrapped value.
    e.prefs().setInt("Cash", INT_MAX);
    menu.AdCash(1);
    EXPECT_EQ(e.prefs().getInt("Cash"), INT_MIN) << "32-bit cash wraps, as the gameplay scene's does";
}

TEST(MainMenu, TheRewardVideoAddsTheRewardToTheMenusCash) {
    Flow e;
    e.scenes().loadNow("MainMenu");
    // The offer is pressed only after a second, when the intro has brought in the menu's buttons.
    e.frames(60);
    e.click("Canvas/Menu/FreeCash");
    EXPECT_EQ(e.prefs().getInt("RewardState"), 1);
    ASSERT_TRUE(e.ads().currentOverlay()) << "the build's ad key starts the network on a fresh install";
    // The video's length is turned into frames at sixty a second, with five more for the reward to
    // arrive. The store began without cash, so the total afterwards is the reward itself, 100.
    e.frames(static_cast<int>(InGameAdService::rewardedSeconds * 60) + 5);
    EXPECT_EQ(e.prefs().getInt("Cash"), 100);
    EXPECT_EQ(e.get<Text>("Canvas/Menu/Cash/Value").text, "100");
}

TEST(MainMenu, StartsTheClockAndADoubleTapLoadsTheLevelSelectionOnce) {
    Flow e;
    e.time().timeScale = 0.001f;  // as a level's end panel leaves it
    e.scenes().loadNow("MainMenu");
    // No frame has run since the load, so the scene must restart the clock as it loads. Otherwise
    // the intro would crawl at a thousandth of its speed.
    EXPECT_EQ(e.time().timeScale, 1);
    e.frames(60);
    EXPECT_TRUE(e.shown("Canvas/Menu/Play")) << "the intro has shown the buttons";
    e.click("Canvas/Menu/Play");
    e.frames(1);
    // The second press lands one frame after the first, while the loading screen is up and the
    // menu is still the active scene.
    e.click("Canvas/Menu/Play");
    EXPECT_TRUE(e.shown("Canvas/LoadingScreen"));
    // Counts the frames in which the active scene's name changes. The single step from MainMenu to
    // LevelSelection gives 1.
    int loads = 0;
    for (int i = 0; i < 200; ++i) {
        const std::string before = e.scene();
        e.frames(1);
        loads += e.scene() != before;
    }
    EXPECT_EQ(e.scene(), "LevelSelection");
    EXPECT_EQ(loads, 1);
}

// Which levels a player may choose, from the stored unlocks.
TEST(LevelSelection, TheLockTableFollowsTheStoredUnlocks) {
    struct Case {
        const char* name;
        std::vector<int> stored;  // "UnlockLevel" keys set to 1 before the screen opens
        std::vector<int> open;    // the selectable levels
    };
    // The gap case shows that each level has its own key: with 1 and 4 stored, levels 2 and 3 stay
    // locked, so an unlock says nothing about the levels below it.
    const Case cases[] = {
        {"fresh install", {}, {0}},
        {"after the first mission", {1}, {0, 1}},
        {"a gap", {1, 4}, {0, 1, 4}},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine, so the unlocks of one row cannot open levels in the next.
        Flow e;
        // This must come before the stored unlocks are written: the last case sets the same key to
        // 1 and expects level 7 to open.
        e.prefs().setInt("UnlockLevel7", 2);  // only 1 unlocks
        for (int level : c.stored) e.prefs().setInt("UnlockLevel" + std::to_string(level), 1);
        e.scenes().loadNow("LevelSelection");
        e.frames(1);
        for (int i = 0; i < 10; ++i) {
            const std::string entry = "Canvas/Levels/Level" + std::to_string(i);
            const bool open = std::count(c.open.begin(), c.open.end(), i) > 0;
            EXPECT_EQ(e.get<Button>(entry).interactable, open) << c.name << ", level " << i;
            EXPECT_EQ(e.shown(entry + "/Lock"), !open) << c.name << ", level " << i;
            EXPECT_EQ(e.get<Image>(entry).sprite->name, open ? "level" + std::to_string(i) : "levelLocked")
                << c.name << ", level " << i;
        }
        // The first three cases never store level 0, so there the screen itself must have written
        // its unlock.
        EXPECT_EQ(e.prefs().getInt("UnlockLevel0"), 1) << c.name;
    }
}

TEST(LevelSelection, UnlockingOneLevelOpensItAtOnceAndALevelButtonPlaysIt) {
    Flow e;
    e.scenes().loadNow("LevelSelection");
    e.frames(1);
    auto& selection = e.get<game::LevelSelection>("Selection");
    selection.unlockSpecifLevel(3);
    EXPECT_EQ(e.prefs().getInt("UnlockLevel3"), 1);
    EXPECT_TRUE(e.get<Button>("Canvas/Levels/Level3").interactable);
    EXPECT_FALSE(e.shown("Canvas/Levels/Level3/Lock"));
    EXPECT_EQ(e.get<Image>("Canvas/Levels/Level3").sprite->name, "levelLocked") << "the picture comes with the next visit";

    e.click("Canvas/Levels/Level3");
    e.click("Canvas/Levels/Level0");  // a second press while loading changes nothing
    EXPECT_EQ(e.prefs().getInt("Level"), 3);
    // Loading a level takes over two seconds, unlike the way back to the menu, which takes one
    // frame.
    EXPECT_GT(e.framesUntil("Gameplay", 200), 120);
}

TEST(LevelSelection, BackGoesToTheMenuAtOnce) {
    Flow e;
    e.scenes().loadNow("LevelSelection");
    e.frames(1);
    e.click("Canvas/Levels/Back");
    e.frames(1);
    EXPECT_EQ(e.scene(), "MainMenu");
}

TEST(SceneFlow, TheHintsHideAfterFourSecondsAndEscapeClosesTheOptions) {
    Flow e;
    e.scenes().loadNow("MainMenu");
    // The tip is still up at frame 260 and gone by 300. With four seconds, or 240 frames, on show,
    // it must have appeared between about frames 20 and 60.
    e.frames(260);  // the tip comes with the buttons at the end of the intro
    EXPECT_TRUE(e.shown("Canvas/Menu/Tip"));
    e.frames(40);
    EXPECT_FALSE(e.shown("Canvas/Menu/Tip"));

    e.click("Canvas/Menu/Options");
    EXPECT_TRUE(e.shown("Canvas/Options"));
    auto& keys = *e.system<EngineKeyboard>();
    keys.press(KeyCode::Escape);
    // The key stays down for these frames, so the panel would already be gone if the press alone
    // closed it.
    e.frames(2);
    EXPECT_TRUE(e.shown("Canvas/Options")) << "it goes when the key is let go";
    keys.release(KeyCode::Escape);
    e.frames(1);
    EXPECT_FALSE(e.shown("Canvas/Options"));
}

}  // namespace
