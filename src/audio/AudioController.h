#pragma once
#include <vector>

#include "audio/Audio.h"
#include "audio/GamePlayMusic.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Transform.h"
#include "platform/data/Assets.h"

namespace engine {
class AudioSource;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The game's one music and effects player, kept alive across scene loads. The music source is on its own
// object and loops; the effects source is on its first child and plays one effect at a time, by index.
class AudioController : public Audio {
public:
    inline static engine::Ref<AudioController> audioControllerInstance;
    GamePlayMusic MainMusic = GamePlayMusic::All_ok;
    engine::Ref<engine::AudioSource> thisAudioSource;
    engine::Ref<engine::AudioSource> sfx_AudioSource;
    std::vector<engine::AssetRef<engine::AudioClip>> AudioClips;
    std::vector<engine::AssetRef<engine::AudioClip>> SFXClips;
    bool muteMainAudio = false;
    bool muteSfx = false;
    int CurrentAudioIndex = 0;
    engine::Ref<engine::Transform> point;

    void awake() override;
    void start() override;

    void PlaySFX(int PassIndex);
    void playClipAtSpecificPoint(int PassIndex);
    void ChangeMusicAtRunTime(int mainmusicIndex);
    void MainMusicState(bool PlayMianAudioOrNot);
    void MainSFXState(bool PlayMianAudioOrNot);
    bool MainAudioMuteSetting(bool muteState);
    void SFXAudioMuteSetting(bool muteState);
    void MianAudioVolumeSettings(float volumeLevel);
    void SFXAudioVolumeSettings(float volumeLevel);

    static void describe(engine::TypeBuilder<AudioController>& t);

private:
    void writeFirstRunDefaults();
    void AudioSigelton();
    void PlayAudio();
    // The clip at `index` of `list`, or null (logged) when the index is outside the list.
    const engine::AssetRef<engine::AudioClip>* clipAt(const std::vector<engine::AssetRef<engine::AudioClip>>& list,
                                                      int index, const char* listName);
};

}  // namespace game
