#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioSource;

// Keeps the sounding voices and drives the device: at the start of every frame each voice moves on by the
// real time that passed (times its pitch), a voice that does not loop ends after its clip's length, and
// volume or mute changes of the sources reach the device. Loop and pitch are read when a voice starts.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);

    AudioDevice& device() { return *device_; }
    // Hands the sounding voices over to `device`, each where it has got to, and drops the old device.
    void replaceDevice(std::unique_ptr<AudioDevice> device);
    void beginFrame(Engine& engine) override;

    // A voice of `owner` (null: a placed sound of its own, at `volumeScale`), starting at the engine's real
    // time `now`. The source's main voice is the one its isPlaying and playbackTime report; one-shots are not.
    VoiceId start(AudioSource* owner, AssetRef<AudioClip> clip, float volumeScale, bool loop, bool main,
                  std::optional<Vec3> position, double now);
    void stopVoices(const AudioSource& owner);
    void pauseVoices(const AudioSource& owner, bool paused);
    // Seconds into the clip of a sounding voice, 0 when it is not sounding.
    float position(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        AudioSource* owner;  // a source silences its voices when it is disabled, so this never dangles
        AssetRef<AudioClip> clip;
        float volumeScale;
        float pitch;
        float sentVolume;
        double lastUpdate;  // real time up to which `elapsed` counts
        double elapsed = 0;
        std::optional<Vec3> position;
        bool loop;
        bool main;
        bool paused = false;
        bool ended = false;
    };
    float volumeOf(const Voice& v) const;
    void end(Voice& v);
    void removeEnded();

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace engine
