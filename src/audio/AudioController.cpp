/*
 * Plays the game's music and effects through two sources, one on this object and one on its first
 * child. awake finds the sources, chooses the opening clip and fills in first-run volumes; start
 * then settles which controller is the shared instance and begins the music, so it relies on awake
 * having set the clip. Playback takes volume and mute from the stored settings, while the mute and
 * volume setters act on the live sources and leave storing to their caller.
 */
#include "audio/AudioController.h"

#include "audio/ApplyAudioSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/settings/StoredSettings.h"

namespace game {

using namespace engine;

// The pointer leads into the list itself, so it holds until that list changes. Valid indices run
// from 0 to size - 1: with 3 clips, index 3 is logged and gives null.
const AssetRef<AudioClip>* AudioController::clipAt(const std::vector<AssetRef<AudioClip>>& list, int index,
                                                   const char* listName) {
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[index];
    engine().log().warning("AudioController: no clip at index " + std::to_string(index) + " of " + listName + " (" +
                           std::to_string(list.size()) + " clips)");
    return nullptr;
}

void AudioController::awake() {
    thisAudioSource = getComponent<AudioSource>();
    const Transform* firstChild = transform().child(0);
    // Effects need a first child carrying a source; without one the effects methods do nothing.
    sfx_AudioSource = firstChild ? firstChild->object().getComponent<AudioSource>() : nullptr;
    CurrentAudioIndex = static_cast<int>(MainMusic);
    if (!thisAudioSource) return;
    if (const auto* clip = clipAt(AudioClips, CurrentAudioIndex, "AudioClips")) thisAudioSource->clip = *clip;
    writeFirstRunDefaults();
}

// Written once per installation, so a volume the player later sets to 0 stays 0.
void AudioController::writeFirstRunDefaults() {
    StoredSettings& prefs = engine().settings();
    if (prefs.getInt("FirstTime") != 0) return;
    // A volume that is already nonzero is kept, so the defaults of 0.5 and 1.0 fill in zeros
    // alone.
    if (prefs.getFloat("MainAudio") == 0) prefs.setFloat("MainAudio", 0.5f);
    if (prefs.getFloat("SFXAudio") == 0) prefs.setFloat("SFXAudio", 1.0f);
    prefs.setInt("FirstTime", 1);
}

void AudioController::start() {
    AudioSigelton();
    PlayAudio();
}

void AudioController::AudioSigelton() {
    // The instance outlives scene loads, so a scene that brings its own controller finds one in
    // place and the newcomer's object is destroyed.
    if (audioControllerInstance && audioControllerInstance.get() != this) {
        engine().destroy(object());
        return;
    }
    audioControllerInstance = this;
    object().dontDestroyOnLoad();
}

void AudioController::PlayAudio() {
    if (!thisAudioSource || !thisAudioSource->clip) return;
    const StoredSettings& prefs = engine().settings();
    // The stored mute is applied as volume 0, not through the source's mute flag: with MainToogle
    // at 1 the volume is 0, otherwise a stored 0.5 plays at 0.5.
    thisAudioSource->volume = prefs.getInt("MainToogle") == 1 ? 0.0f : prefs.getFloat("MainAudio");
    thisAudioSource->loop = true;
    thisAudioSource->play();
}

void AudioController::PlaySFX(int PassIndex) {
    const auto* clip = clipAt(SFXClips, PassIndex, "SFXClips");
    if (!clip || !sfx_AudioSource) return;
    const StoredSettings& prefs = engine().settings();
    // Read again for each effect, so a changed setting counts from the next one. The single source
    // takes the new clip in place of the previous one.
    sfx_AudioSource->volume = prefs.getInt("SFXToogle") == 1 ? 0.0f : prefs.getFloat("SFXAudio");
    sfx_AudioSource->clip = *clip;
    sfx_AudioSource->play();
}

void AudioController::playClipAtSpecificPoint(int PassIndex) {
    // The effects source's current volume serves as an on/off switch; any nonzero level plays the
    // clip at full volume. Testing it first means a silenced call logs no warning about a bad
    // index.
    if (!sfx_AudioSource || sfx_AudioSource->volume == 0) return;
    const auto* clip = clipAt(SFXClips, PassIndex, "SFXClips");
    if (!clip || !point) return;
    AudioSource::playClipAtPoint(engine(), *clip, point->position(), 1.0f);
}

void AudioController::ChangeMusicAtRunTime(int mainmusicIndex) {
    const auto* clip = clipAt(AudioClips, mainmusicIndex, "AudioClips");
    if (!clip || !thisAudioSource) return;
    thisAudioSource->clip = *clip;
    // Stopping first makes the new clip start from its beginning. Volume and looping stay as
    // PlayAudio set them.
    thisAudioSource->stop();
    thisAudioSource->play();
}

// True silences and false brings the sound back, for music and effects alike. Both sources must
// exist or nothing changes.
void AudioController::MainMusicState(bool PlayMianAudioOrNot) {
    if (!sfx_AudioSource || !thisAudioSource) return;
    sfx_AudioSource->mute = PlayMianAudioOrNot;
    thisAudioSource->mute = PlayMianAudioOrNot;
    const ApplyAudioSetting* scene = engine().findObjectOfType<ApplyAudioSetting>();
    if (!scene) return;
    // The scene's own effects sources follow too; the first missing one ends the walk, leaving
    // those after it as they were.
    for (const Ref<AudioSource>& source : scene->SFXSource) {
        if (!source) return;
        source->mute = PlayMianAudioOrNot;
    }
}

void AudioController::MainSFXState(bool PlayMianAudioOrNot) {
    if (sfx_AudioSource) sfx_AudioSource->mute = PlayMianAudioOrNot;
}

bool AudioController::MainAudioMuteSetting(bool muteState) {
    // Without a source the requested state is returned unchanged, as if it had been applied.
    if (!thisAudioSource) return muteState;
    thisAudioSource->mute = muteState;
    return thisAudioSource->mute;
}

void AudioController::SFXAudioMuteSetting(bool muteState) {
    if (sfx_AudioSource) sfx_AudioSource->mute = muteState;
}

void AudioController::MianAudioVolumeSettings(float volumeLevel) {
    // Lasts until PlayAudio next reads the stored volume; AudioSetting stores the same value
    // beside this call.
    if (thisAudioSource) thisAudioSource->volume = volumeLevel;
}

void AudioController::SFXAudioVolumeSettings(float volumeLevel) {
    if (sfx_AudioSource) sfx_AudioSource->volume = volumeLevel;
}

void AudioController::describe(TypeBuilder<AudioController>& t) {
    // The quoted names are separate from the C++ ones, so renaming a member does not rename what
    // is registered here.
    t.base<Audio>()
        .field("MainMusic", &AudioController::MainMusic).field("thisAudioSource", &AudioController::thisAudioSource)
        .field("sfx_AudioSource", &AudioController::sfx_AudioSource).field("AudioClips", &AudioController::AudioClips)
        .field("SFXClips", &AudioController::SFXClips).field("muteMainAudio", &AudioController::muteMainAudio)
        .field("muteSfx", &AudioController::muteSfx).field("CurrentAudioIndex", &AudioController::CurrentAudioIndex)
        .field("point", &AudioController::point);
    t.op("PlaySFX", &AudioController::PlaySFX).op("playClipAtSpecificPoint", &AudioController::playClipAtSpecificPoint)
        .op("ChangeMusicAtRunTime", &AudioController::ChangeMusicAtRunTime)
        .op("MainMusicState", &AudioController::MainMusicState).op("MainSFXState", &AudioController::MainSFXState)
        .op("SFXAudioMuteSetting", &AudioController::SFXAudioMuteSetting)
        .op("MianAudioVolumeSettings", &AudioController::MianAudioVolumeSettings)
        .op("SFXAudioVolumeSettings", &AudioController::SFXAudioVolumeSettings);
}

}  // namespace game
