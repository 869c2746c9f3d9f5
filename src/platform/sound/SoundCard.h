#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

namespace engine {

class Log;

// Plays voices on the sound card: clips are synthesised when prepared (or on their first use, if never
// prepared) and kept, and SDL's audio callback mixes the sounding voices (stereo float at 44.1 kHz), placed
// ones fading with their distance from the listener.
class SoundCard : public AudioDevice {
public:
    // Null when no audio output opens; `failure` says why then.
    static std::unique_ptr<SoundCard> open(Log& log, std::string& failure);
    ~SoundCard() override;
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    void startVoice(VoiceId voice, const VoiceStart& start) override;
    void stopVoice(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setListener(Vec3 position) override;
    void prepare(const AudioClip& clip) override { samplesOf(clip); }
    // Pauses the output stream: silence until unmuted, then the voices go on where they were.
    void setMuted(bool muted) override;

private:
    explicit SoundCard(Log& log);
    bool connect(std::string& failure);
    static void fill(void* self, Uint8* stream, int bytes);
    const std::vector<float>& samplesOf(const AudioClip& clip);

    bool sdlAudio_ = false;
    SDL_AudioDeviceID device_ = 0;
    Log& log_;
    Mixer mixer_;  // shared with the audio thread: touched only under SDL's device lock
    std::unordered_map<std::string, std::vector<float>> clips_;
};

// The sound card, or the silent device (saying so once in the log) when there is none.
std::unique_ptr<AudioDevice> openSoundDevice(Log& log);

}  // namespace engine
