// Sources, one-shots and placed sounds as the audio device hears them.
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/Probe.h"

using namespace test;

namespace {

// Drives audio sources and listeners through an engine whose AudioSystem plays into a
// NullAudioDevice, and compares the voices that device holds with what the source asked for. Most
// tests build clips in memory from a name and a length, start them, step frames of a sixtieth of a
// second and then look voices up by index or clip name. Time is therefore exact: a clip of one
// second lasts 60 frames. Tests that replace the device read from the new one afterwards, and the
// last tests load clips through Assets instead.
AssetRef<AudioClip> clip(const std::string& name, float length) {
    return AssetRef<AudioClip>(name, std::make_shared<AudioClip>(AudioClip{name, length, nlohmann::json::object()}));
}

struct AudioEngine : TestEngine {
    NullAudioDevice* sound = nullptr;
    AudioEngine() {
        auto device = std::make_unique<NullAudioDevice>();
        // The pointer is taken before the device is moved into the system, since the unique_ptr is
        // empty afterwards.
        sound = device.get();
        addSystem<AudioSystem>(std::move(device));
    }
    // Builds the object inactive so that playOnAwake is off and the clip is set before activation;
    // a source left at its defaults would start its clip as soon as the object became active.
    AudioSource& source(const AssetRef<AudioClip>& c = {}) {
        SceneObject& o = activeScene().createObject("speaker", nullptr, false);
        auto& s = o.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.clip = c;
        o.setActive(true);
        return s;
    }
};

TEST(AudioSource, PlayStopPauseAndReplacingTheClip) {
    AudioEngine e;
    AudioSource& s = e.source(clip("hum", 10));
    s.volume = 0.8f;
    s.pitch = 1.5f;
    s.loop = true;
    s.play();
    ASSERT_EQ(e.sound->voices().size(), 1u);
    const auto& v = e.sound->voices()[0];
    EXPECT_EQ(v.clip, "hum");
    EXPECT_FLOAT_EQ(v.volume, 0.8f);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
    EXPECT_TRUE(v.loop);
    // A sound played by the source itself carries no position, unlike one from playClipAtPoint.
    EXPECT_FALSE(v.position);
    EXPECT_TRUE(s.isPlaying());

    e.frames(60);
    EXPECT_NEAR(s.playbackTime(), 1.5f, 0.001f);  // a second of real time at pitch 1.5

    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(e.sound->voices()[0].paused);
    // Half a second passes while paused, and the playback time must not move.
    e.frames(30);
    EXPECT_NEAR(s.playbackTime(), 1.5f, 0.001f);
    s.play();  // resumes where it was
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(e.sound->voices()[0].paused);
    e.frames(1);
    // One more frame at pitch 1.5 adds 1.5 / 60 = 0.025 seconds.
    EXPECT_NEAR(s.playbackTime(), 1.525f, 0.001f);

    s.clip = clip("buzz", 10);
    s.play();  // replaces the clip that was sounding
    ASSERT_EQ(e.sound->voices().size(), 1u);
    EXPECT_EQ(e.sound->voices()[0].clip, "buzz");
    EXPECT_EQ(s.playbackTime(), 0);

    s.stop();
    EXPECT_TRUE(e.sound->voices().empty());
    EXPECT_FALSE(s.isPlaying());
    // Only hum and buzz count as starts: resuming after the pause continued the same voice.
    EXPECT_EQ(e.sound->started(), 2);
}

TEST(AudioSource, ASoundThatDoesNotLoopEndsAfterItsLengthInRealTime) {
    AudioEngine e;
    AudioSource& once = e.source(clip("bell", 1));
    AudioSource& looping = e.source(clip("hum", 1));
    looping.loop = true;
    e.time().timeScale = 0.001f;  // a paused game does not hold sounds back
    once.play();
    looping.play();
    // One frame short of the clip's second. At this time scale the game's clock has hardly moved,
    // so only real time can end the sound on the next frame.
    e.frames(59);
    EXPECT_TRUE(once.isPlaying());
    e.frames(1);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(e.sound->find("bell"), nullptr);
    e.frames(120);
    EXPECT_TRUE(looping.isPlaying());
    // Three seconds have passed in all, yet the time stays within the clip's one second because it
    // wraps with the loop.
    EXPECT_LT(looping.playbackTime(), 1.0f);
    ASSERT_NE(e.sound->find("hum"), nullptr);
}

TEST(AudioSource, VolumeAndMuteReachTheDeviceOnTheNextFrame) {
    AudioEngine e;
    AudioSource& s = e.source(clip("hum", 10));
    s.mute = true;
    s.play();
    s.playOneShot(clip("pop", 5), 0.5f);
    // A muted source still starts its voices, at volume 0, so that unmuting makes them heard
    // without a restart.
    EXPECT_EQ(e.sound->find("hum")->volume, 0);
    EXPECT_EQ(e.sound->find("pop")->volume, 0);

    s.mute = false;
    s.volume = 0.6f;
    e.frames(1);
    EXPECT_FLOAT_EQ(e.sound->find("hum")->volume, 0.6f);
    EXPECT_FLOAT_EQ(e.sound->find("pop")->volume, 0.3f);  // a one-shot keeps its scale of the source's volume

    s.volume = 3;  // volumes above 1 play at full volume
    e.frames(1);
    EXPECT_FLOAT_EQ(e.sound->find("hum")->volume, 1.0f);
}

TEST(AudioSource, OneShotsSoundTogetherOverTheClipAndStopWithTheSource) {
    AudioEngine e;
    AudioSource& s = e.source(clip("music", 30));
    s.play();
    s.playOneShot(clip("hit", 0.5f));
    s.playOneShot(clip("hit", 0.5f));
    EXPECT_EQ(e.sound->voices().size(), 3u);
    EXPECT_EQ(s.playbackTime(), 0);  // time and isPlaying follow the source's own clip
    // 31 frames are about 0.517 seconds, just past the half second of both hits, which leaves the
    // music alone.
    e.frames(31);
    EXPECT_EQ(e.sound->voices().size(), 1u);
    // A fresh one-shot is sounding when the source stops, so stop has to end it together with the
    // clip.
    s.playOneShot(clip("hit", 0.5f));
    s.stop();
    EXPECT_TRUE(e.sound->voices().empty());
}

TEST(AudioSource, DisablingOrDestroyingSilencesAndADisabledSourceDoesNotPlay) {
    AudioEngine e;
    AudioSource& a = e.source(clip("a", 10));
    AudioSource& b = e.source(clip("b", 10));
    a.play();
    b.play();
    a.setEnabled(false);
    e.destroy(b.object());
    // Both ways of silencing are checked after a frame, which gives the destroyed object time to
    // go.
    e.frames(1);
    EXPECT_TRUE(e.sound->voices().empty());
    a.play();
    a.playOneShot(clip("c", 1));
    EXPECT_TRUE(e.sound->voices().empty());
    EXPECT_TRUE(e.log().contains("cannot play while the source is disabled"));
}

TEST(AudioSource, PlaysOnEnableWhenAskedTo) {
    AudioEngine e;
    SceneObject& o = e.activeScene().createObject("radio", nullptr, false);
    // playOnAwake keeps its default here, and the object is still inactive, so nothing sounds
    // until setActive.
    o.addComponent<AudioSource>().clip = clip("song", 10);
    EXPECT_TRUE(e.sound->voices().empty());
    o.setActive(true);
    EXPECT_NE(e.sound->find("song"), nullptr);
    o.setActive(false);
    EXPECT_EQ(e.sound->find("song"), nullptr);
}

TEST(AudioSource, PlayClipAtPointIsAPlacedSoundOfItsOwn) {
    AudioEngine e;
    AudioSource::playClipAtPoint(e, clip("boom", 2), {1, 2, 3}, 0.7f);
    const auto* v = e.sound->find("boom");
    ASSERT_NE(v, nullptr);
    // The position is optional and has to be present before it is read below.
    ASSERT_TRUE(v->position);
    EXPECT_EQ(*v->position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(v->volume, 0.7f);
    EXPECT_FALSE(v->loop);
    // Two seconds are 120 frames: the sound is still there after 119 and gone after one more.
    e.frames(119);
    EXPECT_NE(e.sound->find("boom"), nullptr);
    e.frames(1);
    EXPECT_TRUE(e.sound->voices().empty());
}

TEST(AudioSource, ANewDeviceTakesOverTheSoundingVoicesWhereTheyHaveGot) {
    AudioEngine e;
    AudioSource& music = e.source(clip("theme", 4));
    music.loop = true;
    music.volume = 0.5f;
    music.play();
    AudioSource& paused = e.source(clip("hum", 4));
    paused.play();
    AudioSource::playClipAtPoint(e, clip("boom", 2), {1, 2, 3}, 0.7f);
    e.frames(60);
    // Paused after a second of playing, so the new device has to receive a voice that is under way
    // and paused at once.
    paused.pause();
    auto device = std::make_unique<NullAudioDevice>();
    NullAudioDevice& next = *device;
    e.system<AudioSystem>()->replaceDevice(std::move(device));
    // The looping, the paused and the placed voice all move over; boom has played one of its two
    // seconds.
    ASSERT_EQ(next.voices().size(), 3u);
    const auto* theme = next.find("theme");
    EXPECT_TRUE(theme->loop);
    EXPECT_FLOAT_EQ(theme->volume, 0.5f);
    // 60 frames at pitch 1 put the theme one second in, and the new device starts it from there.
    EXPECT_NEAR(theme->offset, 1.0f, 1e-3f);
    EXPECT_TRUE(next.find("hum")->paused);
    EXPECT_EQ(*next.find("boom")->position, Vec3(1, 2, 3));
    // Stopping through the old source must reach the voice on the new device, so the source's link
    // to its voice has to survive the exchange.
    music.stop();
    EXPECT_EQ(next.find("theme"), nullptr);
}

// Moves its object late in the frame, as the camera brain moves the camera.
struct LateMover : Component {
    Vec3 to{0, 0, 0};
    void lateUpdate() override { transform().setPosition(to); }
};

TEST(AudioListener, TheNewestEnabledListenerIsHeardFromWhereTheFrameLeftIt) {
    AudioEngine e;
    SceneObject& camera = e.instantiateEmpty("camera");
    camera.transform().setPosition({0, 0, 5});
    camera.addComponent<AudioListener>();
    e.frames(1);
    EXPECT_EQ(e.sound->listener(), Vec3(0, 0, 5));

    SceneObject& car = e.instantiateEmpty("car");
    car.transform().setPosition({10, 0, 0});
    auto& carEars = car.addComponent<AudioListener>();
    e.frames(1);
    EXPECT_EQ(e.sound->listener(), Vec3(10, 0, 0));
    // The camera's listener stayed enabled all along, so it is next in line once the newer one is
    // off.
    carEars.setEnabled(false);
    // The listener has to be read after the late updates of the frame; read earlier, it would
    // still be at (0, 0, 5).
    camera.addComponent<LateMover>().to = {0, 2, 5};
    e.frames(1);
    EXPECT_EQ(e.sound->listener(), Vec3(0, 2, 5)) << "back to the camera, where its late update put it";
}

TEST(AudioSystem, PreparesTheLoadedClipsWhenASceneGoesLiveAndHandsThemToANewDevice) {
    AudioEngine e;
    // Loaded before any scene goes live, so the first activation finds it and the second must not
    // prepare it again.
    e.assets().get<AudioClip>("good");
    e.activateScene(std::make_unique<Scene>(e, "level"));
    e.activateScene(std::make_unique<Scene>(e, "again"));
    EXPECT_EQ(e.sound->prepared(), std::vector<std::string>{"good"}) << "each clip once";
    e.instantiateEmpty("ears").addComponent<AudioListener>().transform().setPosition({1, 2, 3});
    e.frames(1);

    auto device = std::make_unique<NullAudioDevice>();
    NullAudioDevice& next = *device;
    e.system<AudioSystem>()->replaceDevice(std::move(device));
    EXPECT_EQ(next.prepared(), std::vector<std::string>{"good"});
    // The new device knows the listener's position without another frame being stepped.
    EXPECT_EQ(next.listener(), Vec3(1, 2, 3));
}

TEST(AudioSource, WithoutAnAudioSystemNothingPlays) {
    // A plain TestEngine, to which no AudioSystem is added: the calls must return quietly and
    // leave the source not playing.
    TestEngine e;
    SceneObject& o = e.instantiateEmpty("speaker");
    auto& s = o.addComponent<AudioSource>();
    s.clip = clip("hum", 1);
    s.play();
    s.playOneShot(s.clip);
    AudioSource::playClipAtPoint(e, s.clip, {0, 0, 0});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playbackTime(), 0);
}

TEST(AudioClip, LoadsFromTheClipListAndRejectsBadEntries) {
    registerTestTypes();
    Assets assets(dataDir());
    const AssetRef<AudioClip> good = assets.get<AudioClip>("good");
    EXPECT_FLOAT_EQ(good->length, 0.5f);
    EXPECT_EQ(good->synthesis["wave"], "sine");
    // Each entry name is paired with a part of the message its failure must contain.
    const std::pair<const char*, const char*> bad[] = {
        {"missing", "no clip 'missing'"},
        {"noLength", "needs a length"},
        {"zeroLength", "needs a length"},
        {"textLength", "needs a length"},
        {"noSynthesis", "needs a synthesis description"},
    };
    for (auto [name, message] : bad) {
        try {
            assets.get<AudioClip>(name);
            // Reached only when the load did not throw, which is itself the failure.
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, TheShippedClipsLoad) {
    registerTestTypes();
    Assets assets(SKYLINE_ASSET_DIR);
    const nlohmann::json clips = assets.readJson("audio/clips.json");
    // The names come from the list itself, so a clip added there is covered without a change here.
    for (auto& [name, entry] : clips.items()) EXPECT_NO_THROW(assets.get<AudioClip>(name)) << name;
}

}  // namespace
