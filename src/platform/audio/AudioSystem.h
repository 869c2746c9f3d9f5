#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace engine {

class AudioListener;
class AudioSource;

// Keeps the sounding voices and drives the device: at the start of every frame each voice moves on by the
// real time that passed (times its pitch), a voice that does not loop ends after its clip's length, and
// volume or mute changes of the sources reach the device. Loop and pitch are read when a voice starts. At the
// render step, after the cameras have moved, the listener's position reaches the device; when a scene goes
// live, every clip loaded so far is prepared on the device, so no clip is made while the game plays.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);

    AudioDevice& device() { return *device_; }
    // Hands the sounding voices over to `device`, each where it has got to, with the listener's position and
    // the clips prepared so far, and drops the old device.
    void replaceDevice(std::unique_ptr<AudioDevice> device);
    void beginFrame(Engine& engine) override;
    void render(Engine& engine) override;
    void sceneActivated(Engine& engine, Scene& scene) override;

    // Listeners register while enabled; the one enabled last is heard from.
    void addListener(AudioListener& listener) { listeners_.push_back(&listener); }
    void removeListener(AudioListener& listener);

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
    // Where the voice has got to: its start on a device.
    static VoiceStart startOf(const Voice& v);
    void end(Voice& v);
    void removeEnded();

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<AudioListener*> listeners_;
    std::optional<Vec3> listenerSent_;
    std::vector<AssetRef<AudioClip>> prepared_;
    VoiceId nextId_ = 1;
};

}  // namespace engine
