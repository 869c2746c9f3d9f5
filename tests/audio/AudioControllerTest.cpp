// The audio controller on a small scene: first-run defaults, music, effects by index, mute and the
// scene's own sources.
#include <gtest/gtest.h>

#include "audio/ApplyAudioSetting.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/AudioScene.h"

using namespace test;
using game::ApplyAudioSetting;
using game::AudioController;

namespace {

// Drives an AudioController, and the scene's ApplyAudioSetting beside it, through direct calls and
// stored settings, then checks the voices, volumes, mute flags and preferences that result. Most
// tests load the AudioScene and look voices up by clip name in e.sound, where a null result means
// that the clip is not sounding. Settings that must shape the start are written before load(),
// while those meant for a later effect are written after it.
TEST(AudioController, TheFirstRunWritesTheDefaultsAndTheMusicLoopsAtHalfVolume) {
    AudioScene e;
    e.load();
    EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), 0.5f);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("SFXAudio"), 1.0f);
    EXPECT_EQ(e.prefs().getInt("FirstTime"), 1);
    EXPECT_EQ(e.controller().CurrentAudioIndex, 1);
    const auto* music = e.sound->find("music_second");
    // The assertion comes first because the next lines read through the pointer.
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->loop);
}

TEST(AudioController, LaterRunsKeepThePlayersSettings) {
    struct Case {
        const char* name;
        float mainAudio;
        int mainMuted;
        float musicVolume;
    };
    // The third case stores 2 to show that only the value 1 counts as muted: the music keeps its
    // 0.7, while 1 brings it down to 0.
    const Case cases[] = {
        {"volume set to 0 stays 0", 0.0f, 0, 0.0f},
        {"muted music plays at volume 0", 0.7f, 1, 0.0f},
        {"another mute value does not mute", 0.7f, 2, 0.7f},
    };
    for (const Case& c : cases) {
        AudioScene e;
        // FirstTime at 1 marks an earlier run, so the controller does not write its defaults over
        // the values stored here.
        e.prefs().setInt("FirstTime", 1);
        e.prefs().setFloat("MainAudio", c.mainAudio);
        e.prefs().setInt("MainToogle", c.mainMuted);
        e.load();
        EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), c.mainAudio) << c.name;
        // SFXAudio was not stored and the defaults were skipped, so it reads 0 and not the 1.0 of
        // a first run.
        EXPECT_EQ(e.prefs().getFloat("SFXAudio"), 0) << c.name;
        ASSERT_NE(e.sound->find("music_second"), nullptr) << c.name;
        EXPECT_FLOAT_EQ(e.sound->find("music_second")->volume, c.musicVolume) << c.name;
        EXPECT_FALSE(e.controller().thisAudioSource->mute) << c.name;  // the stored mute gives volume 0 only
    }
}

TEST(AudioController, OneIndexedEffectSoundsAtATime) {
    AudioScene e;
    e.load();
    e.prefs().setFloat("SFXAudio", 0.8f);
    e.controller().PlaySFX(3);
    // Effects by index share one source, so the gunshot at index 5 cuts off the punch at index 3.
    e.controller().PlaySFX(5);
    EXPECT_EQ(e.sound->find("punch"), nullptr);
    ASSERT_NE(e.sound->find("gunshot"), nullptr);
    EXPECT_FLOAT_EQ(e.sound->find("gunshot")->volume, 0.8f);
    e.frames(30);
    EXPECT_EQ(e.sound->find("gunshot"), nullptr);  // it has run its length
}

TEST(AudioController, APlacedEffectSoundsAtThePointUnlessTheEffectsAreSilenced) {
    AudioScene e;
    e.load();
    e.controller().playClipAtSpecificPoint(6);
    const auto* boom = e.sound->find("explosion");
    ASSERT_NE(boom, nullptr);
    EXPECT_EQ(boom->position, Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(boom->volume, 1.0f);

    e.prefs().setInt("SFXToogle", 1);
    // A muted effect still starts a voice, but at volume 0. This call also leaves the effects
    // source at that volume, which the placed effect below depends on.
    e.controller().PlaySFX(3);
    EXPECT_EQ(e.sound->find("punch")->volume, 0);
    // The count is taken just before the call, so an unchanged count shows that no voice was
    // started at all, not even a silent one.
    const int started = e.sound->started();
    e.controller().playClipAtSpecificPoint(6);  // the effects source is at volume 0 now
    EXPECT_EQ(e.sound->started(), started);
}

TEST(AudioController, ChangingTheMusicRestartsItWithTheNewClip) {
    AudioScene e;
    e.load();
    // The first clip plays on for a while, so a playback time of 0 after the change shows a real
    // restart.
    e.frames(60);
    e.controller().ChangeMusicAtRunTime(3);
    EXPECT_EQ(e.sound->find("music_second"), nullptr);
    ASSERT_NE(e.sound->find("music_heroic"), nullptr);
    EXPECT_EQ(e.controller().thisAudioSource->playbackTime(), 0);
    // The index keeps its starting value although clip 3 now plays, so it does not tell which
    // music was chosen at run time.
    EXPECT_EQ(e.controller().CurrentAudioIndex, 1);
}

TEST(AudioController, AnIndexOutsideItsClipListDoesNothingAndIsLogged) {
    AudioScene e;
    e.load();
    // A valid effect goes first to give the source a known clip, click, which the refused calls
    // must leave in place.
    e.controller().PlaySFX(0);
    const int started = e.sound->started();
    ApplyAudioSetting& scene = *e.find("SceneSounds")->getComponent<ApplyAudioSetting>();
    e.controller().PlaySFX(7);
    e.controller().PlaySFX(-1);
    e.controller().playClipAtSpecificPoint(99);
    e.controller().ChangeMusicAtRunTime(4);
    scene.PlaySpecificMianMusic(-2);
    scene.PlayButtonSFX(1000);
    EXPECT_EQ(e.sound->started(), started);
    EXPECT_NE(e.sound->find("music_second"), nullptr);
    EXPECT_EQ(e.controller().sfx_AudioSource->clip.name(), "click");
    // Six calls were refused: two PlaySFX, one placed effect, one music change and two through the
    // scene's component, which end in the same controller message.
    EXPECT_EQ(e.log().count("AudioController: no clip at index"), 6u);
    // Valid indices run from 0 to the count less one, so 7 of 7 clips and 4 of 4 clips are the
    // first ones past the end.
    EXPECT_TRUE(e.log().contains("no clip at index 7 of SFXClips (7 clips)"));
    EXPECT_TRUE(e.log().contains("no clip at index 4 of AudioClips (4 clips)"));
}

TEST(AudioController, AMusicIndexOutsideTheListAtCreationLeavesTheSourceEmpty) {
    AudioScene e;
    // The object stays inactive until its fields are filled, because the controller picks its
    // music when it wakes. The heroic value stands for index 3, and a list of one clip has only
    // index 0.
    SceneObject& o = e.activeScene().createObject("Audio", nullptr, false);
    auto& music = o.addComponent<AudioSource>();
    auto& controller = o.addComponent<AudioController>();
    controller.MainMusic = game::GamePlayMusic::heroic;
    controller.AudioClips = {e.assets().get<AudioClip>("music_all_ok")};
    o.setActive(true);
    e.frames(1);
    EXPECT_FALSE(music.clip);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(e.log().contains("no clip at index 3 of AudioClips (1 clips)"));
    // The first-run setup completes even though no music could be chosen.
    EXPECT_EQ(e.prefs().getInt("FirstTime"), 1);
}

TEST(AudioController, ASceneMutesTheGameUnlessThePlayerMutedTheMusic) {
    AudioScene e;
    e.load();
    ApplyAudioSetting& scene = *e.find("SceneSounds")->getComponent<ApplyAudioSetting>();
    scene.MainMusicStateSet(true);
    EXPECT_TRUE(e.controller().thisAudioSource->mute);
    EXPECT_TRUE(e.controller().sfx_AudioSource->mute);
    EXPECT_TRUE(e.source("Ambience/Siren").mute);
    EXPECT_FALSE(e.source("Ambience/Traffic").mute);  // the scene's music sources are left alone
    scene.MainMusicStateSet(false);
    EXPECT_FALSE(e.controller().thisAudioSource->mute);

    // The call before this one cleared the mutes, so the false results below show that the next
    // call did not set them.
    e.prefs().setInt("MainToogle", 1);
    scene.MainMusicStateSet(true);
    EXPECT_FALSE(e.controller().thisAudioSource->mute);
    EXPECT_FALSE(e.source("Ambience/Siren").mute);
}

// The two stored volumes differ so that each source shows which key it follows. With SFXToogle at
// 1 the siren gets both volume 0 and the mute flag, whereas the controller's own music source gets
// only the volume.
TEST(AudioController, TheScenesSourcesFollowTheStoredSettingsWhenEnabled) {
    AudioScene e;
    e.prefs().setInt("FirstTime", 1);
    e.prefs().setFloat("MainAudio", 0.4f);
    e.prefs().setFloat("SFXAudio", 0.9f);
    e.prefs().setInt("SFXToogle", 1);
    e.load();
    EXPECT_FLOAT_EQ(e.source("Ambience/Radio").volume, 0.4f);
    EXPECT_FALSE(e.source("Ambience/Radio").mute);
    EXPECT_EQ(e.source("Ambience/Siren").volume, 0);
    EXPECT_TRUE(e.source("Ambience/Siren").mute);
}

TEST(AudioController, TheFirstControllerLivesOnAndLaterOnesGo) {
    AudioScene e;
    e.load();
    // The controller's address and the voice's id are kept from the first load, so that after the
    // second one the test can tell survival from replacement by an equal copy.
    AudioController* first = &e.controller();
    const VoiceId musicVoice = e.sound->find("music_second")->id;
    e.load();
    e.frames(2);
    EXPECT_EQ(&e.controller(), first);
    EXPECT_EQ(&first->object().scene(), &e.persistentScene());
    EXPECT_EQ(e.findObjectsOfType<AudioController>().size(), 1u);
    int musicVoices = 0;
    // Each comparison adds 0 or 1, so a second controller that had started the same music would
    // bring the sum to 2.
    for (const auto& v : e.sound->voices()) musicVoices += v.clip == "music_second";
    EXPECT_EQ(musicVoices, 1);
    EXPECT_EQ(e.sound->find("music_second")->id, musicVoice);  // never restarted
}

}  // namespace
