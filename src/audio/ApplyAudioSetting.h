#pragma once
#include <vector>

#include "audio/Audio.h"

namespace engine {
class AudioSource;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// Lists a scene's own audio sources so that they follow the stored music and effects settings, and gives
// the scene's bindings a way to reach the audio controller.
class ApplyAudioSetting : public Audio {
public:
    std::vector<engine::Ref<engine::AudioSource>> audioSource;  // follow the music settings
    std::vector<engine::Ref<engine::AudioSource>> SFXSource;    // follow the effects settings

    void onEnable() override;

    void MainMusicStateSet(bool state);
    void PlayButtonSFX(int PassIndex);
    void PlaySpecificMianMusic(int music);

    static void describe(engine::TypeBuilder<ApplyAudioSetting>& t);
};

}  // namespace game
