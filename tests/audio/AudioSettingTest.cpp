// The settings panel: its controls, the stored keys, the passes over the scene's sources and the clock.
#include <gtest/gtest.h>

#include "audio/AudioSetting.h"
#include "platform/ui/Ui.h"
#include "support/AudioScene.h"

using namespace test;

namespace {

// Runs a call inside the next frame's update, as the pointer delivers a control change.
struct FrameInput : Component {
    // Holds at most one pending call; an empty value means there is nothing to do.
    std::function<void()> next;
    void update() override {
        // The member is emptied before the call runs, so a call runs once, and one that sets next
        // again does not have it wiped afterwards. The test for empty is needed because invoking
        // an empty std::function throws.
        if (next) std::exchange(next, nullptr)();
    }
};

// Starts from the settings of a player who has run the game before. They are stored in the
// constructor, ahead of load(), and FirstTime at 1 keeps the controller from replacing them with
// its defaults. A test that needs other values overwrites them before it loads.
struct Panel : AudioScene {
    Panel() {
        prefs().setInt("FirstTime", 1);
        prefs().setFloat("MainAudio", 0.5f);
        prefs().setFloat("SFXAudio", 1.0f);
    }
    // The panel is inactive until this call, and activating it makes it load its controls. The
    // scene must already be loaded, since the object is looked up there.
    void open() { activeScene().find("Settings")->setActive(true); }
    Slider& slider(const char* name) { return *activeScene().find(std::string("Settings/") + name)->getComponent<Slider>(); }
    Toggle& toggle(const char* name) { return *activeScene().find(std::string("Settings/") + name)->getComponent<Toggle>(); }
    float scale() { return time().timeScale; }
    // Runs the change during a frame's update and returns once that frame has ended, so work due
    // at the end of the frame is already done. Lambdas may capture locals by reference, because
    // the call has run by then.
    void inFrame(std::function<void()> change) {
        instantiateEmpty("input").addComponent<FrameInput>().next = std::move(change);
        frames(1);
    }
};

TEST(AudioSetting, OpeningThePanelLoadsTheControlsWithoutActingOnThem) {
    Panel e;
    e.prefs().setFloat("MainAudio", 0.3f);
    e.prefs().setFloat("SFXAudio", 0.6f);
    e.prefs().setInt("MainToogle", 1);
    e.prefs().setInt("SFXToogle", 7);  // neither 0 nor 1: the toggle keeps its state
    e.load();
    // An unusual clock value makes interference visible: a pass over the sources would set the
    // scale to 1, so finding 0.001 after opening shows that none began.
    e.time().timeScale = 0.001f;
    e.open();
    EXPECT_FLOAT_EQ(e.slider("Music").value(), 0.3f);
    EXPECT_FLOAT_EQ(e.slider("Effects").value(), 0.6f);
    EXPECT_TRUE(e.toggle("MuteMusic").isOn());
    EXPECT_FALSE(e.toggle("MuteEffects").isOn());
    EXPECT_EQ(e.prefs().getInt("SFXToogle"), 7);
    EXPECT_FLOAT_EQ(e.scale(), 0.001f);
    // The stored mute switched the toggle on, but loading a control does not act on the sound, so
    // the source stays unmuted.
    EXPECT_FALSE(e.controller().thisAudioSource->mute);
}

TEST(AudioSetting, TheMusicSliderStoresItsValueAndReachesTheScenesSourcesOnePerFrame) {
    Panel e;
    e.load();
    e.time().timeScale = 0.001f;  // the game is paused behind the panel
    e.open();
    float radioAtOnce = 0;
    e.inFrame([&] {
        e.slider("Music").setValue(0.25f);
        // Read inside the update, before the end of the frame, to separate what the slider does at
        // once from what its pass does later. Traffic changes at once, Radio at the end of this
        // frame and Crowd one frame on.
        radioAtOnce = e.source("Ambience/Radio").volume;
    });
    EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), 0.25f);
    EXPECT_FLOAT_EQ(e.controller().thisAudioSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(e.source("Ambience/Traffic").volume, 0.25f);  // at once
    EXPECT_FLOAT_EQ(radioAtOnce, 0.5f);
    EXPECT_FLOAT_EQ(e.source("Ambience/Radio").volume, 0.25f);  // at the end of that frame
    EXPECT_FLOAT_EQ(e.source("Ambience/Crowd").volume, 0.5f);
    EXPECT_FLOAT_EQ(e.scale(), 1.0f);
    e.frames(1);
    EXPECT_FLOAT_EQ(e.source("Ambience/Crowd").volume, 0.25f);
    // The clock is restored one frame after the last source was reached.
    e.frames(1);
    EXPECT_FLOAT_EQ(e.scale(), 0.001f);  // back to the pause, not stopped at 0
    EXPECT_FLOAT_EQ(e.source("Ambience/Siren").volume, 1.0f);
    EXPECT_FLOAT_EQ(e.sound->find("music_second")->volume, 0.25f);
}

TEST(AudioSetting, TheEffectsSliderStoresItsValueAndReachesTheEffectsSources) {
    Panel e;
    e.load();
    e.open();
    e.slider("Effects").setValue(0.4f);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("SFXAudio"), 0.4f);
    EXPECT_FLOAT_EQ(e.controller().sfx_AudioSource->volume, 0.4f);
    EXPECT_FLOAT_EQ(e.source("Ambience/Siren").volume, 0.4f);
    // Traffic is a music source, so it keeps the 0.5 it got from MainAudio.
    EXPECT_FLOAT_EQ(e.source("Ambience/Traffic").volume, 0.5f);
    e.frames(1);
    EXPECT_FLOAT_EQ(e.scale(), 1.0f);  // a running game stays at full speed
}

TEST(AudioSetting, MuteTogglesStoreTheirStateAndMuteTheSourcesFrameByFrame) {
    Panel e;
    e.load();
    // With the clock stopped at 0 the pass must still advance, so it runs at scale 1 and puts the
    // 0 back when it ends.
    e.time().timeScale = 0;
    e.open();
    // Starts as true so that the check below fails if the lambda never ran. Unlike the volume
    // pass, the mute pass leaves even its first source until the end of the frame.
    bool trafficAtOnce = true;
    e.inFrame([&] {
        e.toggle("MuteMusic").setIsOn(true);
        trafficAtOnce = e.source("Ambience/Traffic").mute;
    });
    EXPECT_EQ(e.prefs().getInt("MainToogle"), 1);
    EXPECT_TRUE(e.controller().thisAudioSource->mute);
    EXPECT_FALSE(trafficAtOnce);
    EXPECT_TRUE(e.source("Ambience/Traffic").mute);  // at the end of the frame
    EXPECT_FALSE(e.source("Ambience/Radio").mute);
    EXPECT_EQ(e.scale(), 1);
    e.frames(1);
    EXPECT_TRUE(e.source("Ambience/Radio").mute);
    e.frames(1);
    EXPECT_TRUE(e.source("Ambience/Crowd").mute);
    EXPECT_EQ(e.scale(), 0);
    EXPECT_EQ(e.sound->find("music_second")->volume, 0);

    e.inFrame([&] { e.toggle("MuteEffects").setIsOn(true); });
    EXPECT_EQ(e.prefs().getInt("SFXToogle"), 1);
    EXPECT_TRUE(e.controller().sfx_AudioSource->mute);
    EXPECT_TRUE(e.source("Ambience/Siren").mute);

    // This toggle is set outside a frame, and only its immediate results are checked: the stored
    // key and the controller's own source.
    e.toggle("MuteMusic").setIsOn(false);
    EXPECT_EQ(e.prefs().getInt("MainToogle"), 0);
    EXPECT_FALSE(e.controller().thisAudioSource->mute);
}

TEST(AudioSetting, TheClockGoesBackToWhatItWasWhenAPassIsCutShort) {
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*cut)(Panel&);
    };
    const Case cases[] = {
        {"by the next pass", [](Panel& e) { e.toggle("MuteEffects").setIsOn(true); }},
        {"by the next pass over no sources", [](Panel& e) {
             e.find("SceneSounds")->setActive(false);
             e.toggle("MuteEffects").setIsOn(true);
         }},
        {"by closing the panel", [](Panel& e) { e.find("Settings")->setActive(false); }},
        {"by the scene's list going away", [](Panel& e) { e.destroyImmediate(*e.find("SceneSounds")); }},
    };
    for (const Case& c : cases) {
        Panel e;
        e.load();
        e.time().timeScale = 0.001f;
        e.open();
        // Leaves the music pass half done: Traffic and Radio have the new volume, Crowd is still
        // waiting and the clock is at 1 when the cut comes.
        e.inFrame([&] { e.slider("Music").setValue(0.2f); });
        EXPECT_FLOAT_EQ(e.scale(), 1.0f) << c.name;
        c.cut(e);
        // Four frames are enough for an effects pass started by the cut to finish as well. The
        // clock must then be back at 0.001, not at the 1 which that second pass found when it
        // began.
        e.frames(4);
        EXPECT_FLOAT_EQ(e.scale(), 0.001f) << c.name;
        EXPECT_FLOAT_EQ(e.source("Ambience/Crowd").volume, 0.5f) << c.name;  // the cut pass went no further
    }
}

TEST(AudioSetting, WithoutTheScenesListOnlyTheControllerChangesAndTheClockIsLeftAlone) {
    Panel e;
    e.load();
    e.find("SceneSounds")->setActive(false);
    e.time().timeScale = 0.001f;
    e.open();
    e.slider("Music").setValue(0.9f);
    e.toggle("MuteMusic").setIsOn(true);
    EXPECT_FLOAT_EQ(e.scale(), 0.001f);
    EXPECT_FLOAT_EQ(e.controller().thisAudioSource->volume, 0.9f);
    EXPECT_FLOAT_EQ(e.source("Ambience/Traffic").volume, 0.5f);
    // The extra frames would let a delayed pass show itself, by changing either the clock or the
    // muting.
    e.frames(3);
    EXPECT_FLOAT_EQ(e.scale(), 0.001f);
    EXPECT_FALSE(e.source("Ambience/Traffic").mute);
}

TEST(AudioSetting, WithoutAControllerTheSlidersAndTheEffectsToggleDoNothing) {
    Panel e;
    e.load();
    e.destroy(e.controller().object());
    // The destroyed controller gets a frame to go before the panel opens and its controls are
    // moved.
    e.frames(1);
    e.open();
    e.slider("Music").setValue(0.9f);
    e.slider("Effects").setValue(0.9f);
    e.toggle("MuteEffects").setIsOn(true);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("MainAudio"), 0.5f);
    EXPECT_FLOAT_EQ(e.prefs().getFloat("SFXAudio"), 1.0f);
    // The test asks whether the key exists, which tells one that was never written from one stored
    // as 0.
    EXPECT_FALSE(e.prefs().has("SFXToogle"));
    e.toggle("MuteMusic").setIsOn(true);  // the music toggle still passes its state to the scene's sources
    EXPECT_FALSE(e.prefs().has("MainToogle"));
    e.frames(1);
    EXPECT_TRUE(e.source("Ambience/Traffic").mute);
}

}  // namespace
