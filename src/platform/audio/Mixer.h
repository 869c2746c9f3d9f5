#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

// Mixes sounding voices of mono clips into interleaved stereo float frames, at the clips' own sample rate.
// A voice reads its clip at `pitch` samples per frame (linear interpolation), wraps when it loops and ends
// at the clip's end when it does not. A placed voice sounds at its volume times the distance gain from the
// listener. Volume changes, the listener's or a voice's moves, and stops glide over a few milliseconds so
// they do not click. Holds at most `maxVoices`; `mix` allocates nothing. Not thread-safe: the caller locks.
class Mixer {
public:
    explicit Mixer(int sampleRate, std::size_t maxVoices = 64);

    // `samples` must stay valid while the voice sounds. Returns false (and starts nothing) when full.
    bool start(VoiceId voice, std::span<const float> samples, float volume, float pitch, bool loop,
               float offsetSeconds = 0);
    // Places a voice just started: it is heard from the first frame at its distance from the listener.
    void place(VoiceId voice, Vec3 position, const Attenuation& attenuation);
    void setListener(Vec3 position) { listener_ = position; }
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, float volume);
    void setPaused(VoiceId voice, bool paused);

    void mix(float* stereo, std::size_t frames);
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        std::span<const float> samples;
        double position;
        float step;
        float gain;    // the gain now, gliding towards its goal (`target` times the distance gain)
        float target;  // the volume asked for, before the distance gain
        bool loop;
        bool placed = false;
        Vec3 where{0, 0, 0};
        Attenuation attenuation;
        bool paused = false;
        bool stopping = false;
    };
    Voice* byId(VoiceId voice);
    float goalOf(const Voice& v) const;
    // Adds one voice into the frames; false once it has ended.
    bool mixVoice(Voice& v, float* stereo, std::size_t frames);

    std::vector<Voice> voices_;
    std::size_t maxVoices_;
    float glidePerFrame_;
    int sampleRate_;
    Vec3 listener_{0, 0, 0};
};

}  // namespace engine
