// The pause menu of a level, on the shipped Sandbox (the Gameplay scene's hub and HUD over a small arena).
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"
#include "ui/PauseMenu.h"

using namespace test;

namespace {

// The systems are added before the keyboard and controls are looked up, and the level gets ten
// frames to start before a test acts on it.
struct PausedLevel : ::testing::Test {
    GameEngine e;
    VirtualControls* keys = nullptr;
    EngineKeyboard* keyboard = nullptr;
    PausedLevel() {
        e.addRunSystems();
        keys = e.system<TouchInput>()->source<VirtualControls>();
        keyboard = e.system<EngineKeyboard>();
        e.scenes().loadNow("Sandbox");
        e.frames(10);
    }
    game::PauseMenu& menu() { return e.get<game::PauseMenu>("Pause"); }
    bool shown(std::string_view path) { return e.at(path).activeInHierarchy(); }
    // As the window types a key: to the engine's keyboard (which menus read) and to the game's controls.
    void tap(KeyCode key) {
        // Held for one frame and released for the next, so a tap costs two frames and a second tap
        // counts as a new press.
        keyboard->press(key);
        keys->press(key);
        e.frames(1);
        keyboard->release(key);
        keys->release(key);
        e.frames(1);
    }
};

TEST_F(PausedLevel, EscapeStopsGameTimeAndTheHeroUntilEscapeAgain) {
    tap(KeyCode::Escape);
    ASSERT_TRUE(menu().paused());
    EXPECT_TRUE(shown("Pause/Canvas/Panel"));
    EXPECT_EQ(e.time().timeScale, 0);
    // Read after the pause has taken hold, so the frames spent on the tap don't count. At a time
    // scale of 0 nothing is added, hence the exact comparison below.
    const double gameTime = e.time().time;
    const Vec3 hero = e.at("Hero").transform().position();
    keys->setAxis(Axis::Vertical, 1);  // walking forward, but the menu has the keys
    e.frames(120);
    EXPECT_EQ(e.time().time, gameTime);
    EXPECT_LT(glm::distance(e.at("Hero").transform().position(), hero), 1e-4f);
    // Let go before resuming, or the hero would walk off as soon as the clock runs.
    keys->setAxis(Axis::Vertical, 0);

    tap(KeyCode::Escape);
    EXPECT_FALSE(menu().paused());
    EXPECT_FALSE(shown("Pause/Canvas/Panel"));
    EXPECT_EQ(e.time().timeScale, 1);
    e.frames(10);
    EXPECT_GT(e.time().time, gameTime);
}

// Escape goes back one level at a time: with the options open it returns to the panel, and the
// game stays paused with its clock at 0.
TEST_F(PausedLevel, TheOptionsTakeThePanelsPlaceUntilTheyClose) {
    menu().Pause();
    e.frames(1);
    e.get<Button>("Pause/Canvas/Panel/Options").click();
    EXPECT_TRUE(shown("Pause/Canvas/Options"));
    EXPECT_FALSE(shown("Pause/Canvas/Panel"));
    tap(KeyCode::Escape);  // closes the options, not the pause
    e.frames(1);
    EXPECT_FALSE(shown("Pause/Canvas/Options"));
    EXPECT_TRUE(shown("Pause/Canvas/Panel"));
    EXPECT_TRUE(menu().paused());
    EXPECT_EQ(e.time().timeScale, 0);
}

// The controls are already suspended when the pause begins, so resuming must put back the state it
// found instead of simply handing them to the game. Escape alone can't pause here, but losing the
// focus still does.
TEST_F(PausedLevel, WhileAConversationHasTheControlsOnlyTheFocusPausesAndTheyStayItsAfterwards) {
    e.system<TouchInput>()->setSuspended(true);
    tap(KeyCode::Escape);  // a cutscene's skip
    EXPECT_FALSE(menu().paused());
    e.system<Device>()->setFocused(false);
    e.system<Device>()->setFocused(true);
    e.frames(1);
    ASSERT_TRUE(menu().paused());
    tap(KeyCode::Escape);
    EXPECT_FALSE(menu().paused());
    EXPECT_TRUE(e.system<TouchInput>()->suspended());
}

TEST_F(PausedLevel, LosingTheWindowsFocusPauses) {
    Device& device = *e.system<Device>();
    device.setFocused(false);
    device.setFocused(true);  // the game stood still meanwhile: the first frame back finds the menu
    e.frames(1);
    EXPECT_TRUE(menu().paused());
    EXPECT_TRUE(shown("Pause/Canvas/Panel"));
}

// Sets up the end of a level by hand: the parent canvas is needed for the panel to show, and the
// clock is at its slowed rate. Escape must leave that rate exactly as it was, neither 0 nor 1.
TEST_F(PausedLevel, NoPauseOverTheEndPanels) {
    e.at("HUD/BehaviourCanvas").setActive(true);
    e.at("HUD/BehaviourCanvas/ObjectiveCompletePanel").setActive(true);
    e.time().timeScale = 0.001f;
    tap(KeyCode::Escape);
    EXPECT_FALSE(menu().paused());
    EXPECT_EQ(e.time().timeScale, 0.001f);
}

TEST_F(PausedLevel, TheMainMenuButtonLeavesForAMenuWhoseClockRuns) {
    menu().Pause();
    e.frames(1);
    e.get<Button>("Pause/Canvas/Panel/MainMenu").click();
    // Checked right after the click with no frame in between: the loading screen replaces the
    // panel at once.
    EXPECT_FALSE(shown("Pause/Canvas/Panel"));
    EXPECT_TRUE(shown("HUD/BehaviourCanvas/LoadingScreen"));
    tap(KeyCode::Escape);
    EXPECT_EQ(e.time().timeScale, 0) << "no resuming behind the loading screen";
    // The limit of 200 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 200 && e.activeScene().name() != "MainMenu"; ++i) e.frames(1);
    ASSERT_EQ(e.activeScene().name(), "MainMenu");
    // The pause left the clock at 0 and the controls suspended; both have to be undone by the time
    // the main menu is active, or it would start frozen and without keys.
    EXPECT_EQ(e.time().timeScale, 1);
    EXPECT_FALSE(e.system<TouchInput>()->suspended()) << "the menu's keys go back to the game";
}

}  // namespace
