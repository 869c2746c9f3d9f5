#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace engine {

using VoiceId = std::uint32_t;

// How a voice starts: a clip at a volume and pitch, looping or once, at a world position or unplaced.
struct VoiceStart {
    const AudioClip* clip = nullptr;  // valid while the voice sounds
    float volume = 1;                 // 0 to 1, mute already applied
    float pitch = 1;
    bool loop = false;
    std::optional<Vec3> position;  // none: heard alike wherever the listener is
    float offset = 0;              // seconds into the clip to start from
};

// The sound output. The audio system decides when voices start and end (a voice that does not loop ends
// after its clip's length in real time); the device only makes them sound.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void startVoice(VoiceId voice, const VoiceStart& start) = 0;
    virtual void stopVoice(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
};

// Makes no sound and keeps the voices that would be sounding, for tests and for running without sound.
class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        VoiceId id;
        std::string clip;
        float volume;
        float pitch;
        bool loop;
        std::optional<Vec3> position;
        float offset;
        bool paused = false;
    };

    void startVoice(VoiceId voice, const VoiceStart& start) override;
    void stopVoice(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPaused(VoiceId voice, bool paused) override;

    const std::vector<Voice>& voices() const { return voices_; }
    // The newest sounding voice of the clip, or null.
    const Voice* find(std::string_view clip) const;
    // Voices started since the device was made.
    int started() const { return started_; }

private:
    Voice* byId(VoiceId voice);
    std::vector<Voice> voices_;
    int started_ = 0;
};

}  // namespace engine
