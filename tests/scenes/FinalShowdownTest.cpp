// The Final Showdown mission in the shipped Gameplay scene: the opening cutscene over the skyline (watched to
// its end or skipped), the two waves, the helicopter and the closing talk, each bringing on the next goal.
#include <gtest/gtest.h>

#include "enemies/Enemy.h"
#include "interaction/Fire.h"
#include "levels/GoalManager.h"
#include "player/Player.h"
#include "platform/input/EngineKeyboard.h"
#include "platform/input/InputSources.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Ui.h"
#include "story/DialogAction.h"
#include "support/GameEngine.h"
#include "ui/PauseMenu.h"
#include "ui/UIManager.h"

using namespace test;
using namespace game;

namespace {

constexpr const char* level = "Levels/9 Final Showdown/";

struct FinalShowdown : ::testing::Test {
    GameEngine e;
    TouchInput* input = nullptr;

    FinalShowdown() {
        e.addRunSystems();
        input = e.system<TouchInput>();
        e.prefs().setInt("Level", 9);
        e.scenes().loadNow("Gameplay");
        e.frames(30);
    }
    SceneObject& at(const std::string& path) { return e.at(level + path); }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    std::string goal() {
        return GoalManager::Instance && GoalManager::Instance->goalInfo ? GoalManager::Instance->goalInfo->text : "";
    }
    // A key held for a few frames, as a player's press lasts, to the engine's keyboard and the game's controls.
    void press(KeyCode key, int frames = 6) {
        e.pressKey(key);
        e.frames(frames);
        e.releaseKey(key);
        e.frames(2);
    }
    void seconds(float s) { e.frames(static_cast<int>(s * 60)); }
    void beat(const std::string& wave) {
        std::vector<Enemy*> enemies;
        at(wave).getComponentsInChildren<Enemy>(enemies);
        ASSERT_FALSE(enemies.empty());
        for (Enemy* enemy : enemies) enemy->TakeDamage(1000, false);
        e.frames(2);
    }
};

TEST_F(FinalShowdown, OpensOnTheSkylineCutsceneWithSubtitlesAndTheControlsOff) {
    EXPECT_EQ(goal(), "Watch the skyline");
    EXPECT_TRUE(shown("Cutscene"));
    EXPECT_TRUE(shown("Cutscene/Actors"));
    EXPECT_FALSE(shown("Wave 1/Thug 1"));
    EXPECT_TRUE(input->suspended());
    EXPECT_TRUE(e.at("HUD/StoryCanvas/Skip").activeInHierarchy());
    seconds(1);
    EXPECT_EQ(e.get<Text>("HUD/StoryCanvas/Subtitle/Text").text,
              "Skyline City. Ten nights of trouble, and tonight the last of it.");
    seconds(10);
    EXPECT_FALSE(shown("Cutscene"));
    EXPECT_FALSE(input->suspended());
    EXPECT_EQ(goal(), "Defeat the first wave");
    EXPECT_TRUE(shown("Wave 1/Thug 1"));
    EXPECT_TRUE(shown("Checkpoints/Checkpoint0"));
}

// Escape held as long as a player holds it skips the cutscene and nothing more: the pause menu stays shut.
TEST_F(FinalShowdown, EscapeSkipsTheCutsceneWithoutOpeningThePauseMenu) {
    press(KeyCode::Escape);
    EXPECT_FALSE(shown("Cutscene"));
    EXPECT_EQ(goal(), "Defeat the first wave");
    EXPECT_FALSE(e.get<PauseMenu>("Pause").paused());
    EXPECT_FALSE(e.at("Pause/Canvas/Panel").activeInHierarchy());
    press(KeyCode::Escape);  // with the controls back, Escape pauses
    EXPECT_TRUE(e.get<PauseMenu>("Pause").paused());
}

// The first wave beats a hero who stands still; the failed panel's Restart plays the level again from its cutscene.
TEST_F(FinalShowdown, AnIdleHeroDiesToTheFirstWaveAndRestartPlaysTheLevelAgain) {
    press(KeyCode::Escape);
    const std::string failed = "HUD/BehaviourCanvas/ObjectiveFailPanel";
    for (int second = 0; second < 120 && !e.at(failed).activeInHierarchy(); ++second) seconds(1);
    ASSERT_TRUE(e.at(failed).activeInHierarchy());
    EXPECT_TRUE(e.get<Player>("Hero").isDead());
    press(KeyCode::Return, 1);  // Restart, the panel's first button
    for (int frame = 0; frame < 600 && e.activeScene().find("HUD/BehaviourCanvas/ObjectiveFailPanel")->activeInHierarchy();
         ++frame)
        e.frames(1);
    e.frames(30);
    EXPECT_EQ(goal(), "Watch the skyline");
    EXPECT_TRUE(shown("Cutscene"));
    EXPECT_FALSE(e.get<Player>("Hero").isDead());
}

TEST_F(FinalShowdown, TheWavesTheHelicopterAndTheTalkEndTheLevel) {
    press(KeyCode::Escape);
    beat("Wave 1");
    EXPECT_EQ(goal(), "Defeat the second wave");
    EXPECT_TRUE(shown("Wave 2/Rifle Gunman"));
    EXPECT_TRUE(shown("Checkpoints/Checkpoint1"));
    beat("Wave 2");
    EXPECT_EQ(goal(), "Stop the helicopter");
    ASSERT_TRUE(shown("Sky/Helicopter"));
    Fire& fire = e.get<Fire>(std::string(level) + "Sky/Helicopter/Body/EngineFire");
    for (int frame = 0; frame < 6 * 60 && !fire.extinguished(); ++frame) {
        fire.Extinguish();  // the beam on it, frame after frame
        e.frames(1);
    }
    e.frames(1);
    EXPECT_EQ(goal(), "Talk to the Chief");
    ASSERT_TRUE(shown("Story/Talk Zone"));
    at("Story/Chief Ramos").getComponent<DialogAction>()->RunDialog();
    for (int line = 0; line < 4 && !e.get<UIManager>("HUD").ObjectiveCompletePanel->activeInHierarchy(); ++line) {
        seconds(1);
        press(KeyCode::Return, 1);
    }
    EXPECT_TRUE(e.get<UIManager>("HUD").ObjectiveCompletePanel->activeInHierarchy());
}

}  // namespace
