#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/data/Assets.h"

namespace engine {

class AudioSystem;
template <class T> class TypeBuilder;

// Plays one clip of its own (play, stop, pause) and any number of one-shots over it, through the engine's
// AudioSystem; without one it stays silent and reports nothing playing. Disabling the source silences it.
// Volume and mute changes are heard from the next frame on.
class AudioSource : public Component {
public:
    AssetRef<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;  // starts `clip` whenever the source is enabled
    float pitch = 1;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Starts `clip` from the beginning, replacing what the source was playing; resumes it when paused.
    void play();
    // Ends the clip and every one-shot of this source.
    void stop();
    void pause();
    bool isPlaying() const { return voice_ != 0 && !paused_; }
    // Plays `oneShot` once at volume × volumeScale without touching the source's own clip.
    void playOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    // Seconds into the clip being played (named apart from Component::time, the engine's clock).
    float playbackTime() const;

    // Plays `clip` once at a world position at `volume`, on no source of the scene.
    static void playClipAtPoint(Engine& engine, const AssetRef<AudioClip>& clip, Vec3 position, float volume = 1);

    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    AudioSystem* audio();
    bool canPlay(const char* what);

    AudioSystem* system_ = nullptr;
    VoiceId voice_ = 0;
    bool paused_ = false;
};

}  // namespace engine
