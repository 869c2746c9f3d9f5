// The one live audio controller across the shipped scenes: every later scene's own "Audio" destroys itself, and
// the levels' hooks bound to "/Audio" must still be heard, through the front door and in a level played alone.
#include <gtest/gtest.h>

#include "audio/AudioController.h"
#include "core/LevelManager.h"
#include "levels/EnemyGroup.h"
#include "levels/Objective.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Ui.h"
#include "support/GameEngine.h"

using namespace test;
using namespace game;

namespace {

struct Play : GameEngine {
    Play() { addRunSystems(); }
    NullAudioDevice& device() { return static_cast<NullAudioDevice&>(system<AudioSystem>()->device()); }
    AudioController* live() { return AudioController::audioControllerInstance.get(); }
    // The clip a source is sounding, or "" when it is silent.
    static std::string sounding(const AudioSource* source) {
        return source && source->isPlaying() && source->clip ? source->clip->name : "";
    }
    void framesUntil(std::string_view scene, int limit) {
        for (int n = 0; n < limit && activeScene().name() != scene; ++n) frames(1);
        ASSERT_EQ(activeScene().name(), scene);
    }
    void click(std::string_view path) { get<Button>(path).click(); }
};

TEST(AudioAcrossScenes, TheFrontDoorsControllerPlaysTheLevelsMusicAndEffects) {
    Play e;
    e.prefs().setInt("UserConsent", 1);
    e.prefs().setInt("UnlockLevel9", 1);
    e.scenes().loadNow("Start");
    e.frames(1);
    AudioController* front = e.live();
    ASSERT_NE(front, nullptr);
    const NullAudioDevice::Voice* music = e.device().find("music_all_ok");
    ASSERT_NE(music, nullptr);
    const VoiceId musicVoice = music->id;

    e.framesUntil("MainMenu", 200);
    e.frames(60);
    e.click("Canvas/Menu/Play");
    e.framesUntil("LevelSelection", 300);
    e.frames(1);
    e.click("Canvas/Levels/Level9");
    e.framesUntil("Gameplay", 300);
    e.frames(2);

    ASSERT_EQ(e.live(), front) << "the Gameplay scene's own controller gave way";
    ASSERT_NE(e.device().find("music_all_ok"), nullptr);
    EXPECT_EQ(e.device().find("music_all_ok")->id, musicVoice) << "the music plays on across the loads";

    const std::string level = "Levels/9 Final Showdown/";
    e.get<EnemyGroup>(level + "Wave 2").onEnemiesGroupDefeated.invoke();
    EXPECT_EQ(Play::sounding(front->thisAudioSource.get()), "music_heroic");
    e.get<Objective>(level.substr(0, level.size() - 1)).ObjectiveComplete();
    EXPECT_EQ(Play::sounding(front->sfx_AudioSource.get()), "victory");
}

// Played alone, the level's own controller is the live one; a restart's reload brings a copy that gives way.
TEST(AudioAcrossScenes, ALevelPlayedAloneKeepsItsSoundAcrossARestart) {
    Play e;
    e.prefs().setInt("Level", 0);
    e.scenes().loadNow("Gameplay");
    e.frames(1);
    AudioController* own = e.live();
    ASSERT_NE(own, nullptr);
    engine::Ref<Objective> before = &e.get<Objective>("Levels/0 First Patrol");
    e.get<LevelManager>("Managers/LevelManager").RestartThisLevel();
    for (int n = 0; n < 300 && before; ++n) e.frames(1);
    ASSERT_FALSE(before) << "the restart reloaded the scene";
    e.frames(2);

    ASSERT_EQ(e.live(), own);
    e.get<Objective>("Levels/0 First Patrol").ObjectiveFailed();
    EXPECT_EQ(Play::sounding(own->sfx_AudioSource.get()), "failure_sting");
}

// Every level's end is heard: the victory music when it is won, the failure sting when it is lost, on the
// controller of the first load (each later load's own copy gives way).
TEST(AudioAcrossScenes, EveryLevelsEndPlaysOnTheLiveController) {
    Play e;
    for (int level = 0; level < 10; ++level) {
        e.prefs().setInt("Level", level);
        e.scenes().loadNow("Gameplay");
        e.frames(1);
        AudioController* live = e.live();
        ASSERT_NE(live, nullptr);
        std::vector<Objective*> objectives;
        e.at("Levels").getComponentsInChildren<Objective>(objectives);
        ASSERT_EQ(objectives.size(), 1u) << "level " << level;
        objectives[0]->ObjectiveComplete();
        EXPECT_EQ(Play::sounding(live->sfx_AudioSource.get()), "victory") << objectives[0]->object().name();
        objectives[0]->ObjectiveFailed();
        EXPECT_EQ(Play::sounding(live->sfx_AudioSource.get()), "failure_sting") << objectives[0]->object().name();
    }
}

}  // namespace
