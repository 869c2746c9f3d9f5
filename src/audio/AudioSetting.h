#pragma once
#include <optional>

#include "audio/Audio.h"
#include "platform/core/Routine.h"

namespace engine {
class Slider;
class Toggle;
template <class T> class TypeBuilder;
}  // namespace engine

namespace game {

// The audio settings panel: sliders for the music and effects volumes and toggles that mute them. A change
// goes to the audio controller and the stored settings at once, and to the scene's own sources (those of
// its ApplyAudioSetting) one source per frame, with the game clock running at full speed meanwhile.
class AudioSetting : public Audio {
public:
    engine::Ref<engine::Slider> sliderMain;
    engine::Ref<engine::Slider> sliderSFX;
    engine::Ref<engine::Toggle> toggleMain;  // on: music muted
    engine::Ref<engine::Toggle> toggleSFX;   // on: effects muted

    void onEnable() override;
    void onDisable() override;

    void OnValueChanged();
    void OnValueChangedSFX();
    void MuteMainMusic();
    void MuteSFXMusic();
    void GetSettingPrefs();

    static void describe(engine::TypeBuilder<AudioSetting>& t);

private:
    // `val` 0: the music sources, 1: the effects sources.
    engine::Routine PasOnValueChanged(int val);
    engine::Routine passOnMute(int val);
    void restartPass(engine::Routine pass);
    void runAtFullSpeed();
    void restoreTimeScale();

    // The time scale from before the passes took the clock over; a pass stopped by the next one leaves it
    // for that one to restore.
    std::optional<float> timeScaleBeforePass_;
};

}  // namespace game
