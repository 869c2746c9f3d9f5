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

// How a placed sound fades with its distance from the listener: at full volume up to `minDistance` metres;
// beyond it, Inverse falls as minDistance / distance down to its value at `maxDistance` and holds it there,
// Linear falls in a straight line to silence at `maxDistance`.
enum class Rolloff { Inverse, Linear };
struct Attenuation {
    Rolloff rolloff = Rolloff::Inverse;
    float minDistance = 1;
    float maxDistance = 500;
};

// The volume factor, 0 to 1, of a placed sound `distance` metres from the listener. A distance that is not a
// finite number (a position gone wrong) is silent. A maxDistance below minDistance counts as minDistance.
float distanceGain(float distance, const Attenuation& attenuation);

// How a voice starts: a clip at a volume and pitch, looping or once, at a world position or unplaced.
struct VoiceStart {
    const AudioClip* clip = nullptr;  // valid while the voice sounds
    float volume = 1;                 // 0 to 1, mute already applied
    float pitch = 1;
    bool loop = false;
    std::optional<Vec3> position;  // none: heard alike wherever the listener is
    float offset = 0;              // seconds into the clip to start from
    Attenuation attenuation;       // placed voices only
};

// The sound output. The audio system decides when voices start and end (a voice that does not loop ends
// after its clip's length in real time); the device only makes them sound, placed voices fading with their
// distance from the listener.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void startVoice(VoiceId voice, const VoiceStart& start) = 0;
    virtual void stopVoice(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setListener(Vec3 position) = 0;
    // Gets the clip ready to start without delay (the sound card makes its samples), at a time when a pause
    // does not show: while a scene loads.
    virtual void prepare(const AudioClip& clip) = 0;
    // Silences the whole output (and lets it sound again), as while the window is out of focus.
    virtual void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

private:
    bool muted_ = false;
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
    void setListener(Vec3 position) override { listener_ = position; }
    void prepare(const AudioClip& clip) override { prepared_.push_back(clip.name); }

    const std::vector<Voice>& voices() const { return voices_; }
    Vec3 listener() const { return listener_; }
    // The clips asked to be prepared, in order.
    const std::vector<std::string>& prepared() const { return prepared_; }
    // The newest sounding voice of the clip, or null.
    const Voice* find(std::string_view clip) const;
    // Voices started since the device was made.
    int started() const { return started_; }

private:
    Voice* byId(VoiceId voice);
    std::vector<Voice> voices_;
    std::vector<std::string> prepared_;
    Vec3 listener_{0, 0, 0};
    int started_ = 0;
};

}  // namespace engine
