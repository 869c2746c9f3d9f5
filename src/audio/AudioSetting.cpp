/*
 * Connects the audio panel's sliders and toggles to the sound. Opening the panel loads the stored
 * values; moving a control updates the controller, stores the value and starts a pass that brings
 * the scene's own sources into line, one per frame. The passes run with the time scale held at 1,
 * and the scale from before is kept in timeScaleBeforePass_ until a pass ends or the panel closes.
 * One pass runs at a time, since a new one stops the last.
 */
#include "audio/AudioSetting.h"

#include "audio/ApplyAudioSetting.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"
#include "platform/ui/Ui.h"

namespace game {

using namespace engine;

void AudioSetting::onEnable() { GetSettingPrefs(); }

// Closing the panel stops a pass midway; the clock goes back to what it was.
void AudioSetting::onDisable() { restoreTimeScale(); }

// Loading the controls is not the player moving them, so their change handlers do not run.
void AudioSetting::GetSettingPrefs() {
    const StoredSettings& prefs = engine().settings();
    // The controls load in a fixed order and a missing one ends the loading, so those after it
    // keep what they show.
    if (!sliderMain) return;
    sliderMain->setValueWithoutNotify(prefs.getFloat("MainAudio"));
    if (!sliderSFX) return;
    sliderSFX->setValueWithoutNotify(prefs.getFloat("SFXAudio"));
    if (!toggleMain) return;
    // A stored value other than 0 or 1 leaves the toggle as it is.
    if (const int mainMuted = prefs.getInt("MainToogle"); mainMuted == 0 || mainMuted == 1)
        toggleMain->setIsOnWithoutNotify(mainMuted == 1);
    if (!toggleSFX) return;
    if (const int sfxMuted = prefs.getInt("SFXToogle"); sfxMuted == 0 || sfxMuted == 1)
        toggleSFX->setIsOnWithoutNotify(sfxMuted == 1);
}

void AudioSetting::OnValueChanged() {
    AudioController* controller = AudioController::audioControllerInstance.get();
    if (!controller || !sliderMain) return;
    controller->MianAudioVolumeSettings(sliderMain->value());
    // Must be stored before the pass starts, because the pass reads the volume from the settings
    // and not from the slider.
    engine().settings().setFloat("MainAudio", sliderMain->value());
    restartPass(PasOnValueChanged(0));
}

void AudioSetting::OnValueChangedSFX() {
    AudioController* controller = AudioController::audioControllerInstance.get();
    if (!controller || !sliderSFX) return;
    controller->SFXAudioVolumeSettings(sliderSFX->value());
    engine().settings().setFloat("SFXAudio", sliderSFX->value());
    restartPass(PasOnValueChanged(1));
}

void AudioSetting::MuteMainMusic() {
    if (!toggleMain) return;
    // The scene's sources follow the toggle even without a controller, as the pass below reads the
    // toggle itself; storing the state does need one.
    if (AudioController* controller = AudioController::audioControllerInstance.get()) {
        controller->MainAudioMuteSetting(toggleMain->isOn());
        engine().settings().setInt("MainToogle", toggleMain->isOn() ? 1 : 0);
    }
    restartPass(passOnMute(0));
}

void AudioSetting::MuteSFXMusic() {
    AudioController* controller = AudioController::audioControllerInstance.get();
    if (!controller || !toggleSFX) return;
    controller->SFXAudioMuteSetting(toggleSFX->isOn());
    engine().settings().setInt("SFXToogle", toggleSFX->isOn() ? 1 : 0);
    restartPass(passOnMute(1));
}

void AudioSetting::restartPass(Routine pass) {
    // A stopped pass does not reach its own restoreTimeScale. The saved scale stays in place for
    // the new pass to restore.
    stopAllRoutines();
    startRoutine(std::move(pass));
}

void AudioSetting::runAtFullSpeed() {
    float& scale = engine().time().timeScale;
    // Saved once, however many passes follow. In a game paused at 0, the first pass saves 0 and
    // sets 1; a second pass started midway finds the 0 still saved and restores it. Saving again
    // would record 1 and leave the game running.
    if (!timeScaleBeforePass_) timeScaleBeforePass_ = scale;
    scale = 1;
}

void AudioSetting::restoreTimeScale() {
    if (!timeScaleBeforePass_) return;
    engine().time().timeScale = *timeScaleBeforePass_;
    // Clearing the saved value makes a second call harmless, such as closing the panel after a
    // pass has finished, and lets the next pass save afresh.
    timeScaleBeforePass_.reset();
}

namespace {
const std::vector<Ref<AudioSource>>& sourcesOf(const ApplyAudioSetting& scene, int val) {
    // 0 selects the music sources and any other value the effects. The reference points into the
    // scene component, so the passes fetch it again after each wait.
    return val == 0 ? scene.audioSource : scene.SFXSource;
}
}  // namespace

// Each source takes the stored volume at once and the pass moves to the next one at the end of the frame.
// A missing source or a scene list that goes away ends the pass.
Routine AudioSetting::PasOnValueChanged(int val) {
    const Ref<ApplyAudioSetting> scene = engine().findObjectOfType<ApplyAudioSetting>();
    const char* key = val == 0 ? "MainAudio" : "SFXAudio";
    // The scene is tested on each turn, because it may have gone while the pass waited for the end
    // of the frame.
    for (std::size_t i = 0; scene && i < sourcesOf(*scene, val).size(); ++i) {
        AudioSource* source = sourcesOf(*scene, val)[i].get();
        if (!source) break;
        // Repeated for each source, so a scale changed between frames is set back to 1.
        runAtFullSpeed();
        source->volume = engine().settings().getFloat(key);
        co_await WaitForEndOfFrame{};
    }
    restoreTimeScale();
}

// Each source takes the toggle's state at the end of the frame in which its turn comes.
Routine AudioSetting::passOnMute(int val) {
    const Ref<ApplyAudioSetting> scene = engine().findObjectOfType<ApplyAudioSetting>();
    // Chosen once, but read at each turn below, so a source takes the toggle's state of that
    // moment.
    const Ref<Toggle> toggle = val == 0 ? toggleMain : toggleSFX;
    for (std::size_t i = 0; scene && i < sourcesOf(*scene, val).size(); ++i) {
        runAtFullSpeed();
        co_await WaitForEndOfFrame{};
        // The wait lies between the loop's test and this use, so the scene and the toggle are
        // tested again before either is touched.
        if (!scene || !toggle) break;
        AudioSource* source = sourcesOf(*scene, val)[i].get();
        if (!source) break;
        source->mute = toggle->isOn();
    }
    restoreTimeScale();
}

void AudioSetting::describe(TypeBuilder<AudioSetting>& t) {
    t.base<Audio>().field("sliderMain", &AudioSetting::sliderMain).field("sliderSFX", &AudioSetting::sliderSFX)
        .field("toggleMain", &AudioSetting::toggleMain).field("toggleSFX", &AudioSetting::toggleSFX);
    // GetSettingPrefs is registered beside the change handlers, so the controls can be reloaded by
    // name as well as on opening.
    t.op("OnValueChanged", &AudioSetting::OnValueChanged).op("OnValueChangedSFX", &AudioSetting::OnValueChangedSFX)
        .op("MuteMainMusic", &AudioSetting::MuteMainMusic).op("MuteSFXMusic", &AudioSetting::MuteSFXMusic)
        .op("GetSettingPrefs", &AudioSetting::GetSettingPrefs);
}

}  // namespace game
