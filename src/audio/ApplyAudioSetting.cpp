#include "audio/ApplyAudioSetting.h"

#include "audio/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"

namespace game {

using namespace engine;

namespace {

// Muted sources get volume 0 as well as the mute flag. Stops at the first missing source.
bool applyTo(const std::vector<Ref<AudioSource>>& sources, bool muted, float volume) {
    for (const Ref<AudioSource>& source : sources) {
        if (!source) return false;
        source->volume = muted ? 0.0f : volume;
        source->mute = muted;
    }
    return true;
}

}  // namespace

void ApplyAudioSetting::onEnable() {
    const StoredSettings& prefs = engine().settings();
    if (!applyTo(audioSource, prefs.getInt("MainToogle") == 1, prefs.getFloat("MainAudio"))) return;
    applyTo(SFXSource, prefs.getInt("SFXToogle") == 1, prefs.getFloat("SFXAudio"));
}

// Lets a scene silence the game's sound (true) and bring it back, but never over the player's own mute.
void ApplyAudioSetting::MainMusicStateSet(bool state) {
    if (engine().settings().getInt("MainToogle") == 1) return;
    if (AudioController* controller = AudioController::audioControllerInstance.get()) controller->MainMusicState(state);
}

void ApplyAudioSetting::PlayButtonSFX(int PassIndex) {
    if (AudioController* controller = AudioController::audioControllerInstance.get()) controller->PlaySFX(PassIndex);
}

void ApplyAudioSetting::PlaySpecificMianMusic(int music) {
    if (AudioController* controller = AudioController::audioControllerInstance.get())
        controller->ChangeMusicAtRunTime(music);
}

void ApplyAudioSetting::describe(TypeBuilder<ApplyAudioSetting>& t) {
    t.base<Audio>().field("audioSource", &ApplyAudioSetting::audioSource).field("SFXSource", &ApplyAudioSetting::SFXSource);
    t.op("MainMusicStateSet", &ApplyAudioSetting::MainMusicStateSet)
        .op("PlayButtonSFX", &ApplyAudioSetting::PlayButtonSFX)
        .op("PlaySpecificMianMusic", &ApplyAudioSetting::PlaySpecificMianMusic);
}

}  // namespace game
